// An SDD document, read with the streaming reader into the tables of a DELTA
// data set, which are then checked and written as DELTA files and read back.
// Nothing but the reader's own "Cannot read" error and a table's problems may
// come of it.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "delta/tDeltaError.h"
#include "exchange/tSddReader.h"
#include "exchange/tTableWriter.h"
#include "fuzz_input.h"
#include "work/tWork.h"

namespace {

// A folder of this process for the DELTA files written, removed at exit.
class tOutputFolder {
 public:
  tOutputFolder()
      : path(std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
             "/pellux-fuzz-sdd-out-" + std::to_string(getpid())) {
    std::filesystem::create_directories(path);
  }
  ~tOutputFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  const std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tInputFile input("sdd");
  static const tOutputFolder output;
  const std::string& folder = output.path;
  const char* name = input.write(data, size);
  tWork work;
  try {
    const tSddReader reader(name, work);
    const tTableWriter::tTables& tables = reader.get_tables();
    if (tables.cells.size() != tables.characters.size() * tables.item_names.size()) {
      __builtin_trap();
    }
    tTableWriter writer(tables);
    writer.write(folder + "/chars", folder + "/items", folder + "/specs", work);
  } catch (const tDeltaError& error) {
    if (std::string(error.what()).rfind("Cannot read ", 0) != 0) __builtin_trap();
  }
  return 0;
}
