#ifndef PELLUX_FILE_TTEXTDECODER_H
#define PELLUX_FILE_TTEXTDECODER_H

#include <array>
#include <atomic>
#include <string>
#include <string_view>

// How the texts of a file become UTF-8: DELTA files are 8-bit text, by
// convention in Windows-1252, often in UTF-8 today, and the files of one
// data set need not agree. Each text is decoded on its own, before it is
// joined to texts of other files, so that a characters file in Windows-1252
// and an items file in UTF-8 give one correct text. A byte that the encoding
// does not define becomes "<xx>" (its hexadecimal code), and the decoder
// notes that it met one.
class tTextDecoder {
 public:
  // Decodes the bytes of a text, appending its UTF-8 to out: the hook for an
  // encoding the decoder cannot tabulate (one of several bytes a character).
  // It may run on one thread only.
  using tDecodeFunction = void (*)(void* context, std::string_view bytes, std::string& out);

  // Texts kept as the files' bytes.
  static tTextDecoder bytes();
  // A text that is valid UTF-8 is kept; any other is read as Windows-1252.
  static tTextDecoder automatic();
  // Texts in UTF-8: a text that is not valid UTF-8 has its bytes above 0x7F
  // written as "<xx>".
  static tTextDecoder utf8();
  // Texts in a one-byte encoding: byte b is the character of code point
  // codes[b]; 0 where the encoding defines none (bytes below 0x80 are ASCII).
  static tTextDecoder table(const std::array<unsigned, 256>& codes);
  // Texts decoded by decode(context, ...), on one thread.
  static tTextDecoder function(tDecodeFunction decode, void* context);

  tTextDecoder(const tTextDecoder& other);
  tTextDecoder& operator=(const tTextDecoder&) = delete;

  // Appends the UTF-8 of bytes to out (the bytes themselves for bytes()).
  void decode(std::string_view bytes, std::string& out) const;
  // The UTF-8 of bytes.
  std::string decoded(std::string_view bytes) const;
  // Whether decode() may run on several threads at once.
  bool thread_safe() const { return mode != mode_function; }
  // Whether the texts become UTF-8 (false for bytes()).
  bool to_utf8() const { return mode != mode_bytes; }
  // Whether a decoded text held a byte the encoding does not define.
  bool met_undefined_bytes() const { return undefined.load(std::memory_order_relaxed); }
  // Notes a byte the encoding does not define (for a decode function).
  void note_undefined_byte() const { undefined.store(true, std::memory_order_relaxed); }

  // Whether text is valid UTF-8, as R's validUTF8() says: no overlong form,
  // no surrogate, nothing above U+10FFFF.
  static bool is_valid_utf8(std::string_view text);
  // Appends the UTF-8 of code point code to out.
  static void append_utf8(unsigned code, std::string& out);
  // Appends "<xx>", the hexadecimal code of byte, to out.
  static void append_byte_code(unsigned char byte, std::string& out);

 private:
  enum tMode { mode_bytes, mode_automatic, mode_utf8, mode_table, mode_function };
  explicit tTextDecoder(tMode mode) : mode(mode) {}

  tMode mode;
  std::array<unsigned, 256> codes{};
  tDecodeFunction function_ = nullptr;
  void* context = nullptr;
  mutable std::atomic<bool> undefined{false};
};

#endif
