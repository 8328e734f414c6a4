#ifndef PELLUX_TESTS_RULE_FLAGS_H
#define PELLUX_TESTS_RULE_FLAGS_H

#include <string>

#include "delta/tDeltaSpecs.h"

// The rule's dependents as text, one mark per character of the list: '1' at
// c - 1 when character c depends, else '0'.
inline std::string dep_flags_of(const tDeltaSpecs::tCharDep& rule) {
  std::string flags;
  for (int c = 1; c <= rule.list_chars_nb; ++c) flags += rule.is_dependent(c) ? '1' : '0';
  return flags;
}

#endif
