#ifndef PELLUX_DELTA_TDELTA_H
#define PELLUX_DELTA_TDELTA_H

#include <memory>

#include "delta/tDeltaCharList.h"
#include "delta/tDeltaItemList.h"
#include "delta/tDeltaSpecs.h"
#include "work/tWork.h"

// One DELTA data set. The lists are built, and parsed when parse_now is
// nonzero, in the order characters, items, specifications: the
// specifications check their types against the parsed characters. They are
// destroyed in the reverse order.
struct tDelta {
  tDelta(const char* chars_name, const char* items_name, int parse_now);
  tDelta(const char* chars_name, const char* items_name, const char* specs_name, int parse_now);
  // The same, the items file read on the threads of work (tDeltaItemList::parse_items).
  tDelta(const char* chars_name, const char* items_name, int parse_now, tWork& work);
  tDelta(const char* chars_name, const char* items_name, const char* specs_name, int parse_now,
         tWork& work);
  tDelta(const tDelta&) = delete;
  tDelta& operator=(const tDelta&) = delete;

  std::unique_ptr<tDeltaCharList> chars;  // never null
  std::unique_ptr<tDeltaItemList> items;  // never null
  std::unique_ptr<tDeltaSpecs> specs;     // null for a data set of two files
};

#endif
