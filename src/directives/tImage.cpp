#include "directives/tImage.h"

#include <cmath>
#include <limits>

#include "delta/number_reading.h"
#include "delta/tDeltaError.h"
#include "directives/directive_text.h"

namespace {

constexpr double not_given = std::numeric_limits<double>::quiet_NaN();

void append_joined(std::string& to, std::string_view text) {
  const std::string words = squeezed(text);
  if (words.empty()) return;
  if (!to.empty()) to += ' ';
  to += words;
}

// The word at p (up to a blank or the end), p moved past it.
std::string_view take_word(std::string_view text, size_t& p) {
  while (p < text.size() && is_space(text[p])) ++p;
  const size_t start = p;
  while (p < text.size() && !is_space(text[p])) ++p;
  return text.substr(start, p - start);
}

// A coordinate or size: an optional sign and digits, or '~' (NaN) where a
// units box may take the enter box's corner.
double read_position(std::string_view word, const std::string& kind, bool tilde_allowed) {
  if (tilde_allowed && word == "~") return not_given;
  const char* p = word.data();
  const char* const end = p + word.size();
  if (p < end && (*p == '-' || *p == '+')) ++p;
  if (p == end || skip_digits(p, end) != end) {
    raise_error(msg::image_position, kind.c_str(), std::string(word).c_str());
  }
  return static_cast<double>(read_int(word.data(), end));
}

tImage::tBox empty_box() {
  tImage::tBox box;
  box.x = box.y = box.w = box.h = not_given;
  return box;
}

// The x, y, w or h of a box.
double& coordinate(tImage::tBox& box, char letter) {
  return letter == 'x' ? box.x : letter == 'y' ? box.y : letter == 'w' ? box.w : box.h;
}

// The parameters of an annotator: boxes of x, y, w and h, the letters m, c,
// n, e and p, a colour f= and a text t= (which runs to the end).
void read_parameters(std::string_view text, tImage::tOverlay& overlay) {
  size_t p = 0;
  for (;;) {
    while (p < text.size() && is_space(text[p])) ++p;
    if (p == text.size()) return;
    const char letter = text[p++];
    const bool has_equals = p < text.size() && text[p] == '=';
    if (has_equals) ++p;
    if (letter == 't') {
      overlay.text = squeezed(text.substr(p));
      return;
    }
    if (letter == 'x' || letter == 'y' || letter == 'w' || letter == 'h') {
      // A new box begins where the box under way has this position or size already.
      if (overlay.boxes.empty() || !std::isnan(coordinate(overlay.boxes.back(), letter))) {
        overlay.boxes.push_back(empty_box());
      }
      tImage::tBox& box = overlay.boxes.back();
      coordinate(box, letter) =
          read_position(take_word(text, p), overlay.kind, letter == 'x' || letter == 'y');
      continue;
    }
    if (letter == 'f') {
      const std::string_view colour = take_word(text, p);
      if (overlay.boxes.empty()) overlay.boxes.push_back(empty_box());
      overlay.boxes.back().colour = std::string(colour);
      continue;
    }
    const bool alone = !has_equals && (p == text.size() || is_space(text[p]));
    if (alone && (letter == 'm' || letter == 'c' || letter == 'n')) {
      (letter == 'm'   ? overlay.centred
       : letter == 'c' ? overlay.with_comments
                       : overlay.no_data_text) = true;
      continue;
    }
    if (alone && (letter == 'e' || letter == 'p') && !overlay.boxes.empty()) {
      (letter == 'e' ? overlay.boxes.back().elliptical : overlay.boxes.back().popup) = true;
      continue;
    }
    size_t word_start = p - 1 - (has_equals ? 1 : 0);
    size_t word_end = word_start;
    take_word(text, word_end);
    raise_error(msg::image_parameter, overlay.kind.c_str(),
                std::string(text.substr(word_start, word_end - word_start)).c_str());
  }
}

// One annotator, "@state 1 x=233 ...", into the image.
void read_annotator(std::string_view text, tImage& image) {
  size_t p = 1;  // after the '@'
  const size_t start = p;
  while (p < text.size() && !is_space(text[p])) ++p;
  tImage::tOverlay overlay;
  overlay.kind = std::string(text.substr(start, p - start));
  const std::string_view rest = text.substr(p);
  if (overlay.kind == "subject") {
    overlay.value = squeezed(rest);
    image.subject = overlay.value;
  } else if (overlay.kind == "sound") {
    overlay.value = squeezed(rest);
    image.sound = overlay.value;
  } else if (overlay.kind == "state" || overlay.kind == "value" || overlay.kind == "keyword") {
    size_t q = 0;
    while (q < rest.size() && is_space(rest[q])) ++q;
    if (overlay.kind == "keyword" && q < rest.size() && rest[q] == '"') {
      // Keywords with blanks between them are quoted, and may run over lines.
      const size_t close = rest.find('"', q + 1);
      const size_t end = close == std::string_view::npos ? rest.size() : close;
      overlay.value = squeezed(rest.substr(q + 1, end - q - 1));
      q = close == std::string_view::npos ? rest.size() : close + 1;
    } else {
      overlay.value = std::string(take_word(rest, q));
    }
    read_parameters(rest.substr(q), overlay);
  } else {
    read_parameters(rest, overlay);
  }
  image.overlays.push_back(std::move(overlay));
}

// The inside of one bracketed annotation: annotators, each from an '@'
// after a blank or at the start to the next, and comment text.
void read_annotation(std::string_view inside, tImage& image) {
  size_t at = 0;
  size_t piece = 0;
  bool in_annotator = false;
  auto finish = [&](size_t end) {
    const std::string_view text = inside.substr(piece, end - piece);
    if (in_annotator) {
      read_annotator(text, image);
    } else {
      append_joined(image.comments, text);
    }
  };
  for (; at < inside.size(); ++at) {
    if (inside[at] != '@' || (at > 0 && !is_space(inside[at - 1]) && inside[at - 1] != '<')) {
      continue;
    }
    finish(at);
    piece = at;
    in_annotator = true;
  }
  finish(inside.size());
}

}  // namespace

std::vector<tImage> tImage::read_list(std::string_view text) {
  std::vector<tImage> images;
  size_t p = 0;
  for (;;) {
    while (p < text.size() && is_space(text[p])) ++p;
    if (p == text.size()) return images;
    if (text[p] != '<') {
      const size_t start = p;
      while (p < text.size() && !is_space(text[p]) && text[p] != '<') ++p;
      images.emplace_back();
      images.back().file = std::string(text.substr(start, p - start));
      continue;
    }
    // An annotation, to its matching '>'.
    const size_t open = p;
    int depth = 0;
    for (; p < text.size(); ++p) {
      if (text[p] == '<') ++depth;
      if (text[p] == '>' && --depth == 0) break;
    }
    const std::string_view whole = text.substr(open, (p < text.size() ? p + 1 : p) - open);
    if (p == text.size()) raise_error(msg::image_comment_end, squeezed(whole).c_str());
    if (images.empty()) raise_error(msg::image_before_file, squeezed(whole).c_str());
    ++p;
    read_annotation(whole.substr(1, whole.size() - 2), images.back());
  }
}
