#ifndef PELLUX_DIRECTIVES_TIMAGE_H
#define PELLUX_DIRECTIVES_TIMAGE_H

#include <string>
#include <string_view>
#include <vector>

// One image of an image directive (CHARACTER IMAGES, TAXON IMAGES, STARTUP
// IMAGES ...): its file name and the annotation written after it in angle
// brackets, "pet01.gif <@subject Drawings> <@state 1 x=233 y=40 w=233 h=-1
// x=30 y=106 w=573 h=880 p f=4080FF m>". Each '@' (after a blank or '<')
// begins an annotator: a keyword and parameters; other bracketed text is a
// comment. Positions and sizes are in thousandths of the image.
struct tImage {
  // A box of an overlay: the first holds the overlay's text, the others are
  // hot spots. A value that is not given is NaN, and so is an x or y
  // written '~' (a units box placed at the enter box's corner).
  struct tBox {
    double x, y, w, h;
    bool elliptical = false;  // 'e'
    bool popup = false;       // 'p'
    std::string colour;       // 'f=': blue, green and red in hexadecimal, as written
  };
  struct tOverlay {
    std::string kind;   // the keyword: feature, state, value, text, subject, sound, keyword ...
    std::string value;  // the state, value or keywords of @state, @value and @keyword; the text
                        // of @subject; the file of @sound; else empty
    std::vector<tBox> boxes;
    bool centred = false;        // 'm'
    bool with_comments = false;  // 'c'
    bool no_data_text = false;   // 'n': the text from the data is left out
    std::string text;            // 't=', to the end of the annotator
  };

  std::string file;
  std::string subject;   // the last @subject's text; empty when none
  std::string sound;     // the last @sound's file; empty when none
  std::string comments;  // bracketed text that is no annotator, joined by one blank
  std::vector<tOverlay> overlays;

  // The images of a list "f1 a1 f2 a2 ...", blanks and line ends alike;
  // none for an empty text. Raises a tDeltaError whose message says what
  // is malformed: a '<' without its '>', an annotation before any file name,
  // a position that is not a number, a parameter no annotator takes.
  static std::vector<tImage> read_list(std::string_view text);
};

#endif
