/*
 * Passes matching queries from R to the item list, turning each vector into a pointer and a count
 * and each flag into 0 or 1. The searches share the item list's cursor, so next_matching depends
 * on the search made before it.
 */
#include <vector>

#include "binding/Pellux.h"

// The values are handed to the item list as they are: a NaN (an R NA) equals
// no stored value, and an empty vector is a query with no values.

int Pellux::first_matching(int char_num, Rcpp::NumericVector values, tFlag exclude_unknown,
                           tFlag use_extremes) {
  return delta->items->first_matching(char_num, values.begin(), static_cast<int>(values.size()),
                                      exclude_unknown ? 1 : 0, use_extremes ? 1 : 0);
}

int Pellux::next_matching(int char_num, Rcpp::NumericVector values, tFlag exclude_unknown,
                          tFlag use_extremes) {
  return delta->items->next_matching(char_num, values.begin(), static_cast<int>(values.size()),
                                     exclude_unknown ? 1 : 0, use_extremes ? 1 : 0);
}

bool Pellux::matches(int item_num, int char_num, Rcpp::NumericVector values, tFlag exclude_unknown,
                     tFlag use_extremes) const {
  check_item(item_num);
  return delta->items->matches(item_num, char_num, values.begin(), static_cast<int>(values.size()),
                               exclude_unknown ? 1 : 0, use_extremes ? 1 : 0) == 1;
}

Rcpp::IntegerVector Pellux::find_all_matching(int char_num, Rcpp::NumericVector values,
                                              tFlag exclude_unknown, tFlag use_extremes) {
  tDeltaItemList& items = *delta->items;
  // Points into the storage of values, which lives until the method returns, so the same query
  // serves every step of the loop.
  const double* query = values.begin();
  const int count = static_cast<int>(values.size());
  const int exclude = exclude_unknown ? 1 : 0;
  const int extremes = use_extremes ? 1 : 0;
  std::vector<int> found;
  // The first call starts the search and the later ones continue from the cursor until 0 comes
  // back. If items 2 and 5 agree, found receives 2, then 5, and the third answer, 0, ends the
  // loop. A search the caller had under way cannot be resumed afterwards, since this loop moves
  // the same cursor.
  for (int item_num = items.first_matching(char_num, query, count, exclude, extremes); item_num > 0;
       item_num = items.next_matching(char_num, query, count, exclude, extremes))
    found.push_back(item_num);
  return Rcpp::IntegerVector(found.begin(), found.end());
}
