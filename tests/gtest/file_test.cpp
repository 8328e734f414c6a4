/*
 * Checks file classes against real files on disk, from raw opening, positions, reads and writes up
 * to lines, byte ranges and counted lines without leading blanks. A test typically puts known
 * bytes in a temporary file, opens it by mode number, works through the class and compares the
 * answers. What reached the disk is then read back through a separate stream, often after close(),
 * which writes out what is still buffered. Operations answer 1 or 0, and -1 stands for an unknown
 * mode, position or size. The end-of-file and fail states carry over from one call to the next, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "file/tDeltaFile.h"
#include "file/tFile.h"
#include "file/tTextFile.h"
#include "test_files.h"

namespace {

// Opening for reading never creates the file, so the check leaves a missing name missing.
bool file_exists(const std::string& name) {
  return std::ifstream(name).is_open();
}

// Binary mode keeps carriage returns and line feeds as they are on disk. A missing file also comes
// back as an empty string, so tests that must tell the two apart ask file_exists() or exist() as
// well.
std::string contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One read of at most 64 bytes from the current read position, enough for the short texts used
// here. Reaching the end before 64 bytes leaves the end-of-file and fail states set, so a caller
// that goes on reading has to reposition first.
std::string read_all(tFile& file) {
  char buf[64];
  const int n = file.read(buf, sizeof buf);
  return std::string(buf, n);
}

// The two classes with open modes of their own; tDeltaFile opens as tTextFile.
struct FileKind {
  const char* name;
  // Takes the name because each case needs a new object on its own path, and returns the base type
  // so that one loop can drive all three classes.
  std::function<std::unique_ptr<tFile>(const char*)> make;
};

const std::vector<FileKind> file_kinds = {
    {"tFile", [](const char* n) { return std::make_unique<tFile>(n); }},
    {"tTextFile", [](const char* n) { return std::make_unique<tTextFile>(n); }},
    {"tDeltaFile", [](const char* n) { return std::make_unique<tDeltaFile>(n); }},
};

}  // namespace

// Open modes, applied to an existing file holding "hello\n" or to a missing name; then "XY" is
// written at the position the open left.
struct OpenModeCase {
  const char* name;
  unsigned mode;
  bool existing;
  // The expected answer of open(): 1 when the file was opened, 0 when it was not.
  int opened;
  long write_pos;         // the write position after the open; -1: not checked
  const char* read_back;  // read from the start after the write
  const char* after;      // the file after writing; nullptr: still missing
};

// Mode 1 on "hello\n" starts at position 6, so "XY" lands behind the text and the whole is read
// back. Modes 2 to 4 only write: their read_back is empty although the file on disk holds "XY".
// Modes 0 and 1 never create a missing file, while 2, 3 and 4 do.
TEST(FileOpen, ModesOpenCreateEmptyAndPosition) {
  const std::vector<OpenModeCase> cases = {
      {"ReadExisting", 0, true, 1, -1, "hello\n", "hello\n"},
      {"ReadMissing", 0, false, 0, -1, "", nullptr},
      {"ReadWriteExistingAtEnd", 1, true, 1, 6, "hello\nXY", "hello\nXY"},
      {"ReadWriteMissing", 1, false, 0, -1, "", nullptr},
      {"WriteAtEndEmptiesExisting", 2, true, 1, 0, "", "XY"},
      {"WriteAtEndCreatesMissing", 2, false, 1, 0, "", "XY"},
      {"AppendKeepsExisting", 3, true, 1, -1, "", "hello\nXY"},
      {"AppendCreatesMissing", 3, false, 1, -1, "", "XY"},
      {"WriteEmptiesExisting", 4, true, 1, 0, "", "XY"},
      {"WriteCreatesMissing", 4, false, 1, 0, "", "XY"},
  };
  for (const FileKind& kind : file_kinds) {
    for (const OpenModeCase& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + " " + c.name);
      // A new file and folder for each case, because the write changes the one and may create a
      // name in the other.
      TempFile existing("hello\n");
      TempFolder dir;
      const std::string name = c.existing ? existing.path() : dir.file();
      auto file = kind.make(name.c_str());
      ASSERT_EQ(file->open(c.mode), c.opened);
      if (c.opened) {
        if (c.write_pos >= 0) {
          EXPECT_EQ(file->cur_pos_w(), c.write_pos);
        }
        // The answer is not checked here, since in mode 0 this write fails. The goto_begin_r()
        // that follows clears the failure, so the reading case still gets its text back.
        file->write("XY", 2);
        file->goto_begin_r();
        EXPECT_EQ(read_all(*file), c.read_back);
        EXPECT_EQ(file->close(), 1);
      } else {
        // A failed open must look like an error and not like the end of a file, because code that
        // reads to the end tells the two apart by eof().
        EXPECT_EQ(file->eof(), 0);
        EXPECT_EQ(file->error(), 1);
      }
      if (c.after) {
        EXPECT_EQ(contents(name), c.after);
      } else {
        EXPECT_FALSE(file_exists(name));
      }
    }
  }
}

TEST(FileOpen, AppendWritesAtTheEndWhereverThePositionIs) {
  TempFile text("hello\n");
  tFile file(text.path());
  ASSERT_EQ(file.open(3), 1);
  // Moving the write position succeeds, yet the write still goes to the end: append mode seeks
  // there before each write.
  EXPECT_EQ(file.goto_begin_w(), 1);
  EXPECT_EQ(file.write("XY", 2), 1);
  file.close();
  EXPECT_EQ(contents(text.path()), "hello\nXY");
}

TEST(FileOpen, ModeAboveFourAnswersMinusOneAndChangesNothing) {
  TempFile text("hello\n");
  TempFolder dir;
  for (const FileKind& kind : file_kinds) {
    // 5 is the first number past the valid modes, and UINT_MAX is what -1 becomes when passed as
    // unsigned.
    for (unsigned mode : {5u, 6u, 100u, UINT_MAX}) {
      SCOPED_TRACE(std::string(kind.name) + " mode " + std::to_string(mode));
      // A closed stream stays closed, its fail bit from a failed open kept.
      auto missing = kind.make(dir.file());
      EXPECT_EQ(missing->open(0), 0);
      EXPECT_EQ(missing->open(mode), -1);
      EXPECT_EQ(missing->error(), 1);
      EXPECT_EQ(missing->close(), 0);
      EXPECT_FALSE(file_exists(dir.file()));

      // An open stream stays open where it was.
      auto open = kind.make(text.path());
      ASSERT_EQ(open->open(0), 1);
      ASSERT_EQ(open->goto_pos_r(2), 1);
      EXPECT_EQ(open->open(mode), -1);
      EXPECT_EQ(open->ok(), 1);
      // The position set to 2 before the refused open still holds, so reading goes on from the
      // third character.
      EXPECT_EQ(read_all(*open), "llo\n");
    }
  }
}

TEST(FileOpen, AlreadyOpenFileIsNotOpenedAgainAndStaysOpen) {
  TempFile text("hello\n");
  for (const FileKind& kind : file_kinds) {
    SCOPED_TRACE(kind.name);
    auto file = kind.make(text.path());
    ASSERT_EQ(file->open(0), 1);
    ASSERT_EQ(file->goto_pos_r(1), 1);
    EXPECT_EQ(file->open(0), 0);
    EXPECT_EQ(file->error(), 1);
    // The refused second open sets the fail bit, and a failed stream gives no position. The
    // goto_pos_r() below clears the bit, and the file then reads on as before.
    EXPECT_EQ(file->cur_pos_r(), -1);
    EXPECT_EQ(file->goto_pos_r(1), 1);
    EXPECT_EQ(read_all(*file), "ello\n");
    EXPECT_EQ(file->close(), 1);
  }
}

// On POSIX systems a directory can be opened read-only and fails only when read, so mode 0 needs a
// refusal of its own. The 0 from close() shows that no stream was left open behind the refusal.
TEST(FileOpen, DirectoryIsRefusedLikeAMissingFile) {
  TempFolder dir;
  for (const FileKind& kind : file_kinds) {
    for (unsigned mode = 0; mode <= 4; ++mode) {
      SCOPED_TRACE(std::string(kind.name) + " mode " + std::to_string(mode));
      auto file = kind.make(dir.path());
      EXPECT_EQ(file->open(mode), 0);
      EXPECT_EQ(file->eof(), 0);
      EXPECT_EQ(file->error(), 1);
      EXPECT_EQ(file->close(), 0);
    }
    auto file = kind.make(dir.path());
    EXPECT_EQ(file->exist(), 0);
  }
}

TEST(FileClose, AnswersWhetherAFileWasOpen) {
  TempFile text("x");
  tFile file(text.path());
  EXPECT_EQ(file.close(), 0);
  ASSERT_EQ(file.open(0), 1);
  EXPECT_EQ(file.close(), 1);
  EXPECT_EQ(file.close(), 0);
}

TEST(FileReadWrite, ReadsAndWritesAtThePositionsGiven) {
  TempFile digits("0123456789");
  tFile file(digits.path());
  ASSERT_EQ(file.open(1), 1);
  // Mode 1 opens at the end, and the read position is there too, not just the write position.
  EXPECT_EQ(file.cur_pos_r(), 10);

  char buf[16];
  EXPECT_EQ(file.goto_pos_r(3), 1);
  EXPECT_EQ(file.read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "3456");
  EXPECT_EQ(file.cur_pos_r(), 7);
  // The read of four bytes from 3 ended at 7, and a shift is relative to that: 7 - 2 = 5.
  EXPECT_EQ(file.shift_pos_r(-2), 1);
  EXPECT_EQ(file.cur_pos_r(), 5);
  EXPECT_EQ(file.goto_end_r(), 1);
  EXPECT_EQ(file.cur_pos_r(), 10);
  EXPECT_EQ(file.goto_begin_r(), 1);
  EXPECT_EQ(file.cur_pos_r(), 0);

  // The writes overwrite in place and only the one at the end lengthens the file. "ab" at 2 gives
  // 01ab456789 and leaves the position at 4; shifting by 2 puts "c" at 6, giving 01ab45c789. "Z"
  // goes to 10 and leaves 11, and "_" replaces the first digit.
  EXPECT_EQ(file.goto_pos_w(2), 1);
  EXPECT_EQ(file.write("ab", 2), 1);
  EXPECT_EQ(file.cur_pos_w(), 4);
  EXPECT_EQ(file.shift_pos_w(2), 1);
  EXPECT_EQ(file.write("c", 1), 1);
  EXPECT_EQ(file.goto_end_w(), 1);
  EXPECT_EQ(file.write("Z", 1), 1);
  EXPECT_EQ(file.cur_pos_w(), 11);
  EXPECT_EQ(file.goto_begin_w(), 1);
  EXPECT_EQ(file.write("_", 1), 1);
  EXPECT_EQ(file.close(), 1);
  EXPECT_EQ(contents(digits.path()), "_1ab45c789Z");
}

TEST(FileReadWrite, ShortReadAtTheEndSetsTheStateUntilTheNextOperation) {
  TempFile digits("0123456789");
  tFile file(digits.path());
  ASSERT_EQ(file.open(0), 1);
  char buf[32];
  ASSERT_EQ(file.goto_pos_r(6), 1);
  // Only four bytes are left from position 6. They are delivered and counted, but falling short of
  // 32 sets both the end-of-file and the fail state.
  EXPECT_EQ(file.read(buf, 32), 4);
  EXPECT_EQ(std::string(buf, 4), "6789");
  EXPECT_EQ(file.eof(), 1);
  EXPECT_EQ(file.error(), 1);
  EXPECT_EQ(file.ok(), 0);
  EXPECT_EQ(file.cur_pos_r(), -1);  // the state is not cleared
  // While the state is set, reads deliver nothing. Repositioning is what clears it, after which
  // the whole file can be read again.
  EXPECT_EQ(file.read(buf, 32), 0);
  EXPECT_EQ(file.read(buf, 0), 0);
  EXPECT_EQ(file.goto_begin_r(), 1);
  EXPECT_EQ(file.ok(), 1);
  EXPECT_EQ(file.read(buf, 32), 10);
}

TEST(FileReadWrite, ClosedFileRefusesEverything) {
  TempFile digits("0123456789");
  tFile file(digits.path());
  char buf[4] = {};
  EXPECT_EQ(file.read(buf, 4), 0);
  EXPECT_EQ(file.write("ab", 2), 0);
  EXPECT_EQ(file.goto_begin_r(), 0);
  EXPECT_EQ(file.goto_pos_w(1), 0);
  // Positions and sizes answer -1 when closed, because 0 is a valid position and the valid size of
  // an empty file.
  EXPECT_EQ(file.cur_pos_r(), -1);
  EXPECT_EQ(file.cur_pos_w(), -1);
  EXPECT_EQ(file.size(), -1);
  EXPECT_EQ(contents(digits.path()), "0123456789");
}

TEST(FileReadWrite, WriteToAFileOpenForReadingFails) {
  TempFile digits("0123456789");
  tFile file(digits.path());
  ASSERT_EQ(file.open(0), 1);
  EXPECT_EQ(file.write("ab", 2), 0);
  // The refused write shows in the error state as well as in the answer, and the file keeps its
  // bytes.
  EXPECT_EQ(file.error(), 1);
  file.close();
  EXPECT_EQ(contents(digits.path()), "0123456789");
}

TEST(FileSize, SizeKeepsTheReadPosition) {
  TempFile digits("0123456789");
  tFile file(digits.path());
  EXPECT_EQ(file.size(), -1);
  ASSERT_EQ(file.open(0), 1);
  ASSERT_EQ(file.goto_pos_r(4), 1);
  EXPECT_EQ(file.size(), 10);
  EXPECT_EQ(file.cur_pos_r(), 4);
  char buf[32];
  file.read(buf, 32);  // leaves the end-of-file and fail bits set
  // Without size() the position would be -1 here, as the short read left the fail bit set. size()
  // clears the state and puts the position back where reading stopped, at 10.
  EXPECT_EQ(file.size(), 10);
  EXPECT_EQ(file.cur_pos_r(), 10);

  TempFile empty("");
  tFile nothing(empty.path());
  ASSERT_EQ(nothing.open(0), 1);
  EXPECT_EQ(nothing.size(), 0);
}

TEST(FileSize, SizeCountsWhatWasJustWritten) {
  TempFolder dir;
  tFile file(dir.file());
  ASSERT_EQ(file.open(4), 1);
  ASSERT_EQ(file.write("abcde", 5), 1);
  // Asked while the file is still open: the five bytes count even if they have only reached the
  // stream's buffer.
  EXPECT_EQ(file.size(), 5);
}

TEST(FileExistCreate, ExistAnswersForTheNamedFileAndClosesIt) {
  TempFile text("hello\n");
  TempFolder dir;
  tFile present(text.path());
  EXPECT_EQ(present.exist(), 1);
  EXPECT_EQ(present.close(), 0);  // exist() closed it again
  tTextFile absent(dir.file());
  EXPECT_EQ(absent.exist(), 0);
  // Asking whether a file exists must not create it.
  EXPECT_FALSE(file_exists(dir.file()));
}

TEST(FileExistCreate, CreateAndResetMakeAnEmptyFile) {
  for (const char* operation : {"create", "reset"}) {
    SCOPED_TRACE(operation);
    // Both operations promise the same result, so one body checks them and the label chooses which
    // one runs.
    const auto run = [&](tFile& f) {
      return std::string(operation) == "create" ? f.create() : f.reset();
    };
    TempFolder dir;
    tFile missing(dir.file());
    EXPECT_EQ(run(missing), 1);
    EXPECT_EQ(missing.exist(), 1);
    EXPECT_EQ(contents(dir.file()), "");

    TempFile text("hello\n");
    tTextFile existing(text.path());
    EXPECT_EQ(run(existing), 1);
    EXPECT_EQ(contents(text.path()), "");
    EXPECT_EQ(existing.close(), 0);

    // The parent folders are missing too, and neither operation makes them, so nothing can be
    // created.
    tFile nowhere((std::string(dir.path()) + "/no/such/dir").c_str());
    EXPECT_EQ(run(nowhere), 0);
  }
}

// These operations open the object's own stream, which fails when it is open already, and they
// close it in either case. A caller that has the file open therefore loses its stream, but create
// and reset do not empty the file.
TEST(FileExistCreate, OperationsOnTheOwnStreamFailAndCloseAnOpenFile) {
  const std::vector<std::pair<const char*, std::function<int(tFile&)>>> operations = {
      {"exist", [](tFile& f) { return f.exist(); }},
      {"create", [](tFile& f) { return f.create(); }},
      {"reset", [](tFile& f) { return f.reset(); }},
  };
  for (const auto& [label, operation] : operations) {
    SCOPED_TRACE(label);
    TempFile text("hello\n");
    tFile file(text.path());
    ASSERT_EQ(file.open(0), 1);
    EXPECT_EQ(operation(file), 0);
    EXPECT_EQ(file.close(), 0);  // the open file was closed
    EXPECT_EQ(contents(text.path()), "hello\n");
  }
}

TEST(FileDestroy, RemovesTheNamedFileOnly) {
  TempFolder dir;
  tFile file(dir.file());
  // Removing a missing file answers 0, both before it is created and after it has been destroyed.
  EXPECT_EQ(file.destroy(), 0);
  ASSERT_EQ(file.create(), 1);
  EXPECT_EQ(file.destroy(), 1);
  EXPECT_FALSE(file_exists(dir.file()));
  EXPECT_EQ(file.destroy(), 0);
}

TEST(FileName, NamesAreKeptWholeAndChangeNameLeavesTheStreamAlone) {
  // 205 characters in all, to show that a name is not cut to a fixed length.
  const std::string long_name = std::string("/tmp/") + std::string(200, 'n');
  tFile named(long_name.c_str());
  EXPECT_EQ(named.get_name(), long_name);

  TempFile first("first\n");
  TempFile second("second\n");
  tTextFile file(first.path());
  ASSERT_EQ(file.open(0), 1);
  ASSERT_EQ(file.goto_pos_r(2), 1);
  // Only the stored name changes. The open stream stays on the first file at position 2 and reads
  // "rst\n"; the second file is read only after closing and opening again.
  file.change_name(second.path());
  EXPECT_EQ(file.get_name(), std::string(second.path()));
  EXPECT_EQ(file.ok(), 1);
  EXPECT_EQ(read_all(file), "rst\n");
  file.close();
  ASSERT_EQ(file.open(0), 1);
  EXPECT_EQ(read_all(file), "second\n");

  file.change_name(long_name.c_str());
  EXPECT_EQ(file.get_name(), long_name);
}

TEST(TextFileWriteLine, WritesTheTextAndALineFeed) {
  TempFolder dir;
  tTextFile file(dir.file());
  EXPECT_EQ(file.write_line("closed"), 0);
  ASSERT_EQ(file.open(4), 1);
  EXPECT_EQ(file.write_line("abc"), 1);
  // An empty text still writes its line feed, which gives the empty line between "abc" and "d e".
  EXPECT_EQ(file.write_line(""), 1);
  EXPECT_EQ(file.write_line("d e"), 1);
  EXPECT_EQ(contents(dir.file()), "abc\n\nd e\n");  // flushed, the file still open
}

namespace {

// The longest line that fits a 256-byte buffer together with its closing zero byte; chars_256 is
// one character too long.
const std::string chars_255(255, 'x');
const std::string chars_256(256, 'x');

// Joined from pieces, because a string made from a single literal would end at the zero byte.
std::string nul_inside(const char* before, const char* after) {
  return std::string(before) + std::string(1, '\0') + after;
}

}  // namespace

// read_line with the parsers' 256-byte buffer: the lines delivered, then the state at the end.
struct ReadLineCase {
  const char* name;
  std::string content;
  std::vector<std::string> lines;
  int eof_at_end;  // 1: the end of the file; 0: a read error
};

TEST(TextFileReadLine, DeliversLinesUpTo255Characters) {
  // A carriage return is dropped before a line feed or at the very end of the file, and then does
  // not count towards the limit: 255 characters with "\r\n" still fit. Anywhere else it is a
  // character like others, so 255 characters, "\r" and "z" are too long. A line that is too long
  // delivers nothing and ends the loop, so the "z" after Line256 is not seen.
  const std::vector<ReadLineCase> cases = {
      {"LineFeedsRemoved", "a\nb c \n", {"a", "b c "}, 1},
      {"EmptyLinesDelivered", "\n\nx\n", {"", "", "x"}, 1},
      {"CarriageReturnBeforeLineFeedDropped", "a\r\n\r\nb\r\n", {"a", "", "b"}, 1},
      {"CarriageReturnInsideKept", "a\rb\n", {"a\rb"}, 1},
      {"LastLineWithoutLineFeed", "a\nx", {"a", "x"}, 1},
      {"LastLineEndedByCarriageReturnAlone", "a\nx\r", {"a", "x"}, 1},
      {"EmptyFile", "", {}, 1},
      {"Line255", chars_255 + "\nz\n", {chars_255, "z"}, 1},
      {"Line255CrLf", chars_255 + "\r\nz\r\n", {chars_255, "z"}, 1},
      {"Line254CrLf", chars_255.substr(1) + "\r\nz\n", {chars_255.substr(1), "z"}, 1},
      {"Line255AtTheEnd", "a\n" + chars_255, {"a", chars_255}, 1},
      {"Line255CrAtTheEnd", chars_255 + "\r", {chars_255}, 1},
      {"Line256", "a\n" + chars_256 + "\nz\n", {"a"}, 0},
      {"Line256AtTheEnd", chars_256, {}, 0},
      {"Line255CrNotBeforeLineFeed", chars_255 + "\rz\n", {}, 0},
      {"Line256CrLf", chars_256 + "\r\n", {}, 0},
      {"NulByteEndsTheText", nul_inside("ab", "cd\nz\n"), {"ab", "z"}, 1},
  };
  for (const ReadLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile text(c.content);
    tTextFile file(text.path());
    ASSERT_EQ(file.open(0), 1);
    char buf[tDeltaFile::line_capacity];
    std::vector<std::string> lines;
    while (file.read_line(buf, sizeof buf) == 1) lines.emplace_back(buf);
    EXPECT_EQ(lines, c.lines);
    // read_line() answers 0 both at the end and for a line that is too long; only eof() tells a
    // caller which of the two it was.
    EXPECT_EQ(file.eof(), c.eof_at_end);
  }
}

TEST(TextFileReadLine, SmallBufferRefusesALongerLine) {
  TempFile text("abcd\nab\n");
  tTextFile file(text.path());
  ASSERT_EQ(file.open(0), 1);
  char buf[4];
  // Four bytes hold three characters and the closing zero, so "abcd" is refused whole and not cut
  // to "abc".
  EXPECT_EQ(file.read_line(buf, sizeof buf), 0);
  EXPECT_EQ(file.eof(), 0);
  EXPECT_EQ(file.error(), 1);

  tTextFile closed(text.path());
  EXPECT_EQ(closed.read_line(buf, sizeof buf), 0);
}

// skip_byte_order_mark right after open: whether a mark was stepped over, then the lines.
TEST(TextFileByteOrderMark, SteppedOverOnlyWhenWhole) {
  const struct {
    const char* name;
    // Where the letter a follows the mark, the literal is split in two, because a hex escape would
    // take that letter as one more digit.
    std::string content;
    int skipped;
    std::vector<std::string> lines;
  } cases[] = {
      {"MarkThenLines",
       "\xEF\xBB\xBF"
       "a\nb\n",
       1,
       {"a", "b"}},
      {"MarkThen255Characters", "\xEF\xBB\xBF" + chars_255 + "\n", 1, {chars_255}},
      {"MarkAlone", "\xEF\xBB\xBF", 1, {}},
      {"NoMark", "ab\n", 0, {"ab"}},
      {"MarkCutShort", "\xEF\xBB", 0, {"\xEF\xBB"}},
      {"OtherBytesFirst",
       "\xEF\xBB\xBE"
       "a\n",
       0,
       {"\xEF\xBB\xBE"
        "a"}},
      {"EmptyFile", "", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile text(c.content);
    tTextFile file(text.path());
    ASSERT_EQ(file.open(0), 1);
    // Bytes that are not a whole mark must be given back, so a mark cut short appears as the text
    // of the first line. Reaching the end while looking must not block the reads that follow.
    EXPECT_EQ(file.skip_byte_order_mark(), c.skipped);
    char buf[tDeltaFile::line_capacity];
    std::vector<std::string> lines;
    while (file.read_line(buf, sizeof buf) == 1) lines.emplace_back(buf);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(file.eof(), 1);
  }
}

TEST(TextFileByteOrderMark, KeepsTheLimitOfReadBetween) {
  TempFile text(
      "\xEF\xBB\xBF"
      "ab\ncd\n");
  tTextFile file(text.path());
  ASSERT_EQ(file.open(0), 1);
  // Positions count the three bytes of the mark, so the limit 6 falls right after "ab\n". Stepping
  // over the mark must not lift it, or "cd" would be read too.
  ASSERT_EQ(file.read_between(0, 6), 1);
  EXPECT_EQ(file.skip_byte_order_mark(), 1);
  EXPECT_EQ(file.cur_pos_r(), 3);
  char buf[tDeltaFile::line_capacity];
  std::vector<std::string> lines;
  while (file.read_line(buf, sizeof buf) == 1) lines.emplace_back(buf);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab"}));
}

// next_line: the lines delivered with line_nb after each, then the state at the end.
struct NextLineCase {
  const char* name;
  std::string content;
  // line_nb counts from 1 and includes the blank lines passed over on the way to the line
  // delivered.
  std::vector<std::pair<std::string, int>> lines;
  int eof_at_end;
  // Blank lines after the last text are counted here, but a line refused for its length is not.
  int line_nb_at_end;
};

// Lines, and raw reads of two bytes at a time, between two positions, as if
// the file held only those bytes.
TEST(TextFileReadBetween, ReadsOnlyTheBytesBetween) {
  struct Case {
    const char* name;
    // Byte positions: begin is the first byte read and end the first one not read, with -1 for the
    // end of the file.
    long begin, end;
    std::vector<std::string> lines;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"OneWholeLine", 3, 6, {"cd"}, "cd\n"},
      {"ToTheEndOfTheFile", 3, -1, {"cd", "ef"}, "cd\nef\n"},
      {"EndInsideALineCutsIt", 0, 4, {"ab", "c"}, "ab\nc"},
      {"NothingBetween", 6, 6, {}, ""},
      {"EndBeforeBeginIsNothing", 6, 2, {}, ""},
      {"EndPastTheFile", 6, 100, {"ef"}, "ef\n"},
  };
  // The lines start at 0, 3 and 6 and the file has 9 bytes, so the range 0 to 4 takes "ab\n" and
  // only the "c" of the second line.
  TempFile text("ab\ncd\nef\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tTextFile file(text.path());
    ASSERT_EQ(file.open(0), 1);
    ASSERT_EQ(file.read_between(c.begin, c.end), 1);
    char buf[tDeltaFile::line_capacity];
    std::vector<std::string> lines;
    while (file.read_line(buf, sizeof buf) == 1) lines.emplace_back(buf);
    EXPECT_EQ(lines, c.lines);
    // The limit counts as the end of the file, even where more bytes follow on disk.
    EXPECT_EQ(file.eof(), 1);

    // Setting the range again clears the end reached by the lines and goes back to begin, so the
    // same bytes can be read raw.
    ASSERT_EQ(file.read_between(c.begin, c.end), 1);
    std::string bytes;
    // Reading two bytes at a time makes the limit fall inside a read: "cd\n" arrives as 2 bytes,
    // then 1, then 0.
    for (int got; (got = file.read(buf, 2)) > 0;) bytes.append(buf, got);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(file.eof(), 1);
  }
}

// A raw read after a line starts where the line ended and keeps the limit.
TEST(TextFileReadBetween, ReadAfterALineKeepsTheLimit) {
  TempFile text("ab\ncd\nef\n");
  tTextFile file(text.path());
  ASSERT_EQ(file.open(0), 1);
  ASSERT_EQ(file.read_between(0, 4), 1);
  char buf[tDeltaFile::line_capacity];
  ASSERT_EQ(file.read_line(buf, sizeof buf), 1);
  // The line took bytes 0 to 2 and the limit is 4, so one byte is left however large the buffer
  // is. Bytes read ahead for the line must not be lost or read twice.
  EXPECT_EQ(file.read(buf, sizeof buf), 1);
  EXPECT_EQ(buf[0], 'c');
  EXPECT_EQ(file.eof(), 1);
  EXPECT_EQ(file.read(buf, sizeof buf), 0);
}

TEST(TextFileReadBetween, LimitHoldsAcrossReadAheadsAndPositionQueriesUntilReopened) {
  // Far more than one read-ahead buffer: 100,000 lines of 6 bytes.
  std::string content;
  // Adding 100000 and dropping the first digit pads the number to five digits, so line i holds i
  // and starts at byte 6 * i.
  for (int i = 0; i < 100000; ++i) content += std::to_string(100000 + i).substr(1) + "\n";
  TempFile text(content);
  tTextFile file(text.path());
  ASSERT_EQ(file.open(0), 1);
  ASSERT_EQ(file.read_between(6 * 10, 6 * 90000), 1);
  char buf[tDeltaFile::line_capacity];
  ASSERT_EQ(file.read_line(buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "00010");
  // Asking the position gives the read-ahead back; the limit stays.
  EXPECT_EQ(file.cur_pos_r(), 6 * 11);
  // Starts at 1 for the line already read above, which brings the total to 89990.
  int lines = 1;
  std::string last;
  while (file.read_line(buf, sizeof buf) == 1) {
    ++lines;
    last = buf;
  }
  EXPECT_EQ(lines, 90000 - 10);
  EXPECT_EQ(last, "89999");

  // Closing drops the range: the next open reads all 100,000 lines from the start.
  file.close();
  ASSERT_EQ(file.open(0), 1);
  lines = 0;
  while (file.read_line(buf, sizeof buf) == 1) ++lines;
  EXPECT_EQ(lines, 100000);
}

TEST(TextFileReadBetween, ClosedFileRefuses) {
  TempFile text("ab\n");
  tTextFile file(text.path());
  EXPECT_EQ(file.read_between(0, 2), 0);
}

TEST(DeltaFileNextLine, DeliversNonEmptyLinesWithoutLeadingBlanks) {
  const std::vector<NextLineCase> cases = {
      {"BlankLinesSkippedAndCounted", "a\n\n   \n\tb  \n", {{"a", 1}, {"b  ", 4}}, 1, 4},
      {"LeadingSpacesAndTabsRemoved", " \t \tx y\t\n", {{"x y\t", 1}}, 1, 1},
      {"CrLfLines", "  a\r\n\r\n \t\r\nb\r\n", {{"a", 1}, {"b", 4}}, 1, 4},
      {"LastLineWithoutLineFeed", "a\n\nx", {{"a", 1}, {"x", 3}}, 1, 3},
      {"LastBlankLineWithoutLineFeed", "a\n  \t", {{"a", 1}}, 1, 2},
      {"EmptyFile", "", {}, 1, 0},
      {"OnlyBlankLines", "\n \n\t\n\r\n", {}, 1, 4},
      {"Line255", chars_255 + "\n", {{chars_255, 1}}, 1, 1},
      {"Line255CrLf", "\r\n" + chars_255 + "\r\n", {{chars_255, 2}}, 1, 2},
      {"Line256Refused", "a\n" + chars_256 + "\nb\n", {{"a", 1}}, 0, 1},
      {"LeadingBlanksCountTowardsTheLimit", "  " + chars_255.substr(1) + "\n", {}, 0, 0},
      {"LeadingBlanksOfA255Line",
       "   " + chars_255.substr(3) + "\n",
       {{chars_255.substr(3), 1}},
       1,
       1},
      {"NulByteEndsTheText", nul_inside(" ab", "cd\n"), {{"ab", 1}}, 1, 1},
      {"NulByteFirstReadsAsEmpty", nul_inside("", "cd\nx\n"), {{"x", 2}}, 1, 2},
  };
  for (const NextLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile text(c.content);
    tDeltaFile file(text.path());
    // 0 means that no line has been read yet.
    EXPECT_EQ(file.line_nb, 0);
    ASSERT_EQ(file.open(0), 1);
    char buf[tDeltaFile::line_capacity];
    std::vector<std::pair<std::string, int>> lines;
    while (file.next_line(buf, sizeof buf) == 1) lines.emplace_back(buf, file.line_nb);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(file.eof(), c.eof_at_end);
    EXPECT_EQ(file.line_nb, c.line_nb_at_end);
    // The end stays the end.
    if (c.eof_at_end) {
      EXPECT_EQ(file.next_line(buf, sizeof buf), 0);
      EXPECT_EQ(file.eof(), 1);
      EXPECT_EQ(file.line_nb, c.line_nb_at_end);
    }
  }
}

TEST(DeltaFileNextLine, ClosedFileDeliversNothing) {
  TempFile text("a\n");
  tDeltaFile file(text.path());
  char buf[tDeltaFile::line_capacity];
  EXPECT_EQ(file.next_line(buf, sizeof buf), 0);
  // A refused call must not count a line.
  EXPECT_EQ(file.line_nb, 0);
}
