/*
 * Builds the character list, then the item list and, when a third file is named, the
 * specifications. The constructors with specs_name delegate to the two-file ones, so the character
 * list already exists when the specifications are given a pointer to it.
 */
#include "delta/tDelta.h"

tDelta::tDelta(const char* chars_name, const char* items_name, int parse_now)
    : chars(std::make_unique<tDeltaCharList>(chars_name, parse_now)),
      items(std::make_unique<tDeltaItemList>(items_name, parse_now)) {}

tDelta::tDelta(const char* chars_name, const char* items_name, const char* specs_name,
               int parse_now)
    : tDelta(chars_name, items_name, parse_now) {
  // The delegated constructor has finished here, so if this line throws, the destructor still
  // frees both lists.
  specs = std::make_unique<tDeltaSpecs>(specs_name, chars.get(), parse_now);
}

tDelta::tDelta(const char* chars_name, const char* items_name, int parse_now, tWork& work)
    : chars(std::make_unique<tDeltaCharList>(chars_name, parse_now)),
      items(std::make_unique<tDeltaItemList>(items_name, parse_now, work)) {}

tDelta::tDelta(const char* chars_name, const char* items_name, const char* specs_name,
               int parse_now, tWork& work)
    : tDelta(chars_name, items_name, parse_now, work) {
  specs = std::make_unique<tDeltaSpecs>(specs_name, chars.get(), parse_now);
}
