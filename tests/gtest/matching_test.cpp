// Matching: whether stored values agree with query values, for one
// alternative, one attribute and one item, and the searches over a list.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "delta/tAltDescr.h"
#include "delta/tAttrDescr.h"
#include "delta/tDeltaItemList.h"
#include "test_files.h"

namespace {

// Builds the tests from the smallest unit upwards: table rows are parsed into a tAltDescr or a
// tAttrDescr and compared with a query, items filled by hand or parsed from a temporary file are
// matched by character number, and finally a list is searched. Queries are written as vectors, and
// data_of and count_of turn them into the pointer and count that the library takes. The search
// tests depend on the order of their calls, because the list keeps a cursor that first_matching
// sets anew and next_matching goes on from.
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A query as passed by the callers: a pointer and a count; an empty query
// passes a null pointer, which must never be read.
int count_of(const std::vector<double>& query) {
  return static_cast<int>(query.size());
}
// An empty vector's data() may be non-null, so null is forced here: code that read a value despite
// a count of zero would then fail visibly. The pointer borrows from the vector, which must outlive
// the call.
const double* data_of(const std::vector<double>& query) {
  return query.empty() ? nullptr : query.data();
}

// Shared by the alternative and the attribute suite, so that both tables exercise the same two
// flags and the same 0 or 1 result.
struct CompareRow {
  const char* name;
  const char* stored;  // an alternative text, or an attribute text for tAttrDescr
  std::vector<double> query;
  // Non-zero makes a stored U disagree; with 0 it agrees, even with an empty query. V is not
  // affected.
  int exclude_unknown;
  // Non-zero widens a range to its extremes: "(1-)2-4(-7)" reaches from 1 to 7 with 1, and from 2
  // to 4 with 0.
  int use_extremes;
  int expected;
};

// GoogleTest builds the test name from this text, so row names must be unique within a table and
// hold nothing but letters, digits and underscores.
std::string compare_row_name(const testing::TestParamInfo<CompareRow>& info) {
  return info.param.name;
}

// ---------------------------------------------------------------------------
// One alternative

class AlternativeCompare : public testing::TestWithParam<CompareRow> {};

TEST_P(AlternativeCompare, AgreesAsExpected) {
  const CompareRow& row = GetParam();
  tAltDescr alternative;
  alternative.parse_alternative(row.stored);
  EXPECT_EQ(alternative.compare(data_of(row.query), count_of(row.query), row.exclude_unknown,
                                row.use_extremes),
            row.expected);
}

// Equality is exact: 0.1 + 0.2 gives 0.30000000000000004, which differs from the double read from
// "0.3". An empty query separates the kinds: a range agrees because no query value lies outside
// it, while a single value or a combination has to be found among the query values and is not. In
// "1-9-5" the bounds are 1 and 5, so 7 disagrees although it is below 9. "5(-9)" behaves as a
// range from 5 to 9, or as 5 alone once the extreme is set aside.
INSTANTIATE_TEST_SUITE_P(Table, AlternativeCompare,
                         testing::Values(
                             // A single value: only the first query value counts.
                             CompareRow{"SingleEqual", "3", {3}, 1, 1, 1},
                             CompareRow{"SingleFirstOfTwo", "3", {3, 5}, 1, 1, 1},
                             CompareRow{"SingleSecondOfTwo", "3", {5, 3}, 1, 1, 0},
                             CompareRow{"SingleDifferent", "3", {3.0000001}, 1, 1, 0},
                             CompareRow{"SingleNoTolerance", "0.3", {0.1 + 0.2}, 1, 1, 0},
                             CompareRow{"SingleDecimalExact", "0.3", {0.3}, 1, 1, 1},
                             CompareRow{"SingleEmptyQuery", "3", {}, 0, 1, 0},
                             CompareRow{"SingleZeroEmptyQuery", "0", {}, 0, 0, 0},
                             CompareRow{"SingleNaN", "3", {not_a_number}, 0, 1, 0},
                             CompareRow{"SingleFlagsIgnored", "3", {3}, 0, 0, 1},
                             // A combination: every stored value among the query values.
                             CompareRow{"CombinationAllPresent", "1&3", {1, 2, 3}, 1, 1, 1},
                             CompareRow{"CombinationReversed", "1&3", {3, 1}, 1, 1, 1},
                             CompareRow{"CombinationOneMissing", "1&3", {1, 2}, 1, 1, 0},
                             CompareRow{"CombinationEmptyQuery", "1&3", {}, 0, 1, 0},
                             CompareRow{"CombinationWithNaN", "1&3", {1, not_a_number, 3}, 1, 1, 1},
                             CompareRow{"CombinationOnlyNaN", "1&3", {not_a_number}, 0, 0, 0},
                             // A range: every query value between the bounds, both included.
                             CompareRow{"RangeLowerBound", "2-4", {2}, 1, 1, 1},
                             CompareRow{"RangeUpperBound", "2-4", {4}, 1, 1, 1},
                             CompareRow{"RangeInside", "2-4", {3.5}, 1, 1, 1},
                             CompareRow{"RangeBelow", "2-4", {1.99}, 1, 1, 0},
                             CompareRow{"RangeAbove", "2-4", {4.0000001}, 1, 1, 0},
                             CompareRow{"RangeOneOutside", "2-4", {3, 5}, 1, 1, 0},
                             CompareRow{"RangeAllInside", "2-4", {2, 3, 4}, 1, 1, 1},
                             CompareRow{"RangeEmptyQuery", "2-4", {}, 1, 1, 1},
                             CompareRow{"RangeNaN", "2-4", {not_a_number}, 1, 1, 0},
                             CompareRow{"RangeNaNAfterInside", "2-4", {3, not_a_number}, 0, 0, 0},
                             CompareRow{"RangeInfinity", "2-4", {infinity}, 0, 0, 0},
                             CompareRow{"RangeOfOneValue", "2-", {2}, 1, 1, 1},
                             CompareRow{"RangeLastValueIsUpperBound", "1-9-5", {7}, 1, 1, 0},
                             // Extremes: used or set aside.
                             CompareRow{"ExtremeMaximumUsed", "(1-)2-4(-7)", {6}, 1, 1, 1},
                             CompareRow{"ExtremeMaximumSetAside", "(1-)2-4(-7)", {6}, 1, 0, 0},
                             CompareRow{"ExtremeMinimumUsed", "(1-)2-4(-7)", {1}, 1, 1, 1},
                             CompareRow{"ExtremeMinimumSetAside", "(1-)2-4(-7)", {1}, 1, 0, 0},
                             CompareRow{"BothSetAsideInside", "(1-)2-4(-7)", {2, 4}, 1, 0, 1},
                             CompareRow{"BeyondBothExtremes", "(1-)2-4(-7)", {7.5}, 1, 1, 0},
                             CompareRow{"LowOnlySetAside", "(1-)2-4", {1.5}, 1, 0, 0},
                             CompareRow{"LowOnlySetAsideUpper", "(1-)2-4", {4}, 1, 0, 1},
                             CompareRow{"LowOnlyUsed", "(1-)2-4", {1.5}, 1, 1, 1},
                             CompareRow{"HighOnlySetAside", "2-4(-7)", {5}, 1, 0, 0},
                             CompareRow{"HighOnlySetAsideLower", "2-4(-7)", {2}, 1, 0, 1},
                             CompareRow{"HighOnlyUsed", "2-4(-7)", {7}, 1, 1, 1},
                             CompareRow{"SingleWithExtremeSetAside", "5(-9)", {5}, 1, 0, 1},
                             CompareRow{"SingleWithExtremeSetAsideAbove", "5(-9)", {6}, 1, 0, 0},
                             CompareRow{"SingleWithExtremeUsed", "5(-9)", {9}, 1, 1, 1},
                             // An extreme minimum alone: no bound once it is set aside.
                             CompareRow{"MinimumAloneSetAsideEmptyQuery", "(1-)", {}, 1, 0, 1},
                             CompareRow{"MinimumAloneSetAside", "(1-)", {1}, 1, 0, 0},
                             CompareRow{"MinimumAloneUsed", "(1-)", {1}, 1, 1, 1},
                             CompareRow{"MinimumAloneUsedOther", "(1-)", {2}, 1, 1, 0},
                             // Pseudo-values.
                             CompareRow{"UnknownIncluded", "U", {3}, 0, 1, 1},
                             CompareRow{"UnknownExcluded", "U", {3}, 1, 1, 0},
                             CompareRow{"UnknownIncludedEmptyQuery", "U", {}, 0, 1, 1},
                             CompareRow{"UnknownExcludedEmptyQuery", "U", {}, 1, 0, 0},
                             CompareRow{"VariableExcludingUnknown", "V", {3}, 1, 1, 1},
                             CompareRow{"VariableEmptyQuery", "V", {}, 1, 0, 1},
                             CompareRow{"VariableNaN", "V", {not_a_number}, 1, 1, 1},
                             CompareRow{"Inapplicable", "-", {3}, 0, 0, 0},
                             CompareRow{"InapplicableAgainstItsValue", "-", {-999997.0}, 0, 0, 0},
                             CompareRow{"InapplicableEmptyQuery", "-", {}, 0, 1, 0},
                             // A query value equal to a pseudo-value means nothing special.
                             CompareRow{"QueryVariableAgainstRange", "2-4", {-999999.0}, 0, 1, 0},
                             CompareRow{"QueryUnknownAgainstSingle", "3", {-999998.0}, 0, 1, 0}),
                         compare_row_name);

// A negative count has to act like an empty query, hence the same results as for a count of zero:
// 1 for the range, 0 for the single value and the combination. With the null pointer, reading even
// one value would be an invalid access.
TEST(AlternativeCompareCount, NegativeCountReadsNoQueryValue) {
  const double* nothing = nullptr;
  tAltDescr single, range, combination;
  single.parse_alternative("3");
  range.parse_alternative("2-4");
  combination.parse_alternative("1&3");
  EXPECT_EQ(single.compare(nothing, -1, 0, 1), 0);
  EXPECT_EQ(range.compare(nothing, -1, 0, 1), 1);
  EXPECT_EQ(combination.compare(nothing, -1, 0, 1), 0);
}

// The query value is 0.0 on purpose: an unparsed alternative whose number merely defaulted to zero
// would agree with it. The empty query rules out that it is treated as a range, which would agree.
TEST(AlternativeCompareCount, DefaultAlternativeHasNoValueAndNeverAgrees) {
  const tAltDescr alternative;
  const double query[] = {0.0};
  EXPECT_EQ(alternative.compare(query, 1, 0, 1), 0);
  EXPECT_EQ(alternative.compare(nullptr, 0, 0, 1), 0);
}

// ---------------------------------------------------------------------------
// One attribute

class AttributeCompare : public testing::TestWithParam<CompareRow> {};

// One agreeing alternative is enough, and both flags apply within each alternative, so setting
// extremes aside can turn the whole attribute's result.
TEST_P(AttributeCompare, AnyAlternativeDecides) {
  const CompareRow& row = GetParam();
  tAttrDescr attribute;
  attribute.parse_attr(row.stored);
  EXPECT_EQ(attribute.compare(data_of(row.query), count_of(row.query), row.exclude_unknown,
                              row.use_extremes),
            row.expected);
}

// In "5,7/2-4(-6)" the query 5 differs from 7 but lies within 2 to 6, so it agrees until the
// extremes are set aside and the range ends at 4. An empty text between two slashes is an
// alternative with the value 0, so "9,1//2" agrees with 0; "9," has no alternative at all and does
// not.
INSTANTIATE_TEST_SUITE_P(
    Table, AttributeCompare,
    testing::Values(CompareRow{"FirstAlternative", "5,1/3", {1}, 1, 1, 1},
                    CompareRow{"SecondAlternative", "5,1/3", {3}, 1, 1, 1},
                    CompareRow{"NoAlternative", "5,1/3", {2}, 1, 1, 0},
                    CompareRow{"CommentedAlternatives", "5<c>,1<a>/2-4<b>", {3}, 1, 1, 1},
                    CompareRow{"RangeAfterSingle", "5,7/2-4(-6)", {5}, 1, 1, 1},
                    CompareRow{"RangeAfterSingleExtremesAside", "5,7/2-4(-6)", {5}, 1, 0, 0},
                    CompareRow{"InapplicableThenUnknownIncluded", "5,-/U", {3}, 0, 1, 1},
                    CompareRow{"InapplicableThenUnknownExcluded", "5,-/U", {3}, 1, 1, 0},
                    CompareRow{"TextOnly", "9<text>", {1}, 0, 1, 0},
                    CompareRow{"TextOnlyEmptyQuery", "9<text>", {}, 0, 0, 0},
                    CompareRow{"EmptyValuesPart", "9,", {0}, 0, 1, 0},
                    CompareRow{"EmptyAlternativeIsZero", "9,1//2", {0}, 1, 1, 1},
                    CompareRow{"NaNQuery", "5,1/2-4/1&3", {not_a_number}, 1, 1, 0}),
    compare_row_name);

// ---------------------------------------------------------------------------
// One item

tDeltaItemList::tItemDescr item_of(std::vector<const char*> attribute_texts) {
  tDeltaItemList::tItemDescr item;
  item.name = "item";
  // Attributes are added directly, in the order given and without the list's parser, so matches
  // has to cope with repeated character numbers and with an item that has no attributes.
  for (const char* text : attribute_texts) item.attributes.emplace_back().parse_attr(text);
  return item;
}

TEST(ItemMatches, FirstAttributeForTheCharacterDecides) {
  // Character 5 stands twice, with 1 and then 3, so trying both attributes would wrongly accept 3.
  // Character 9 has text but no values; it still counts as present, so including unknowns does not
  // make it agree.
  const tDeltaItemList::tItemDescr item = item_of({"4,2", "5,1", "5,3", "6,U", "9<text>"});
  const double one = 1, three = 3;
  EXPECT_EQ(item.matches(5, &one, 1, 1, 1), 1);
  EXPECT_EQ(item.matches(5, &three, 1, 1, 1), 0);  // the second '5' is not consulted
  EXPECT_EQ(item.matches(6, &one, 1, 0, 1), 1);
  EXPECT_EQ(item.matches(6, &one, 1, 1, 1), 0);
  EXPECT_EQ(item.matches(9, &one, 1, 0, 1), 0);  // text only: never agrees
  EXPECT_EQ(item.matches(9, nullptr, 0, 0, 0), 0);
}

TEST(ItemMatches, MissingCharacterAgreesUnlessUnknownExcluded) {
  const double two = 2;
  // An item without attributes must give the same results as one that merely lacks the character.
  for (const auto& item : {item_of({"4,2", "5,1"}), item_of({})}) {
    EXPECT_EQ(item.matches(7, &two, 1, 0, 1), 1);
    EXPECT_EQ(item.matches(7, &two, 1, 1, 1), 0);
    // For a missing character exclude_unknown settles the result, so neither the null query nor
    // the character numbers 0 and -1 matter.
    EXPECT_EQ(item.matches(0, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(item.matches(-1, &two, 1, 1, 0), 0);
  }
}

TEST(ItemMatches, CommentStandingAloneIsCharacterZero) {
  // A remark without a number is stored under character 0. That makes character 0 present but
  // without values, so the result is 0, where an item lacking such a remark gives 1 with the same
  // flags.
  const tDeltaItemList::tItemDescr item = item_of({"1,2", "<general remark>"});
  const double two = 2;
  EXPECT_EQ(item.matches(0, &two, 1, 0, 1), 0);
}

// ---------------------------------------------------------------------------
// The list and its searches

// Five items: character 1 is 2 for items 2 and 4 and 1 for the others;
// character 2 is missing from item 3; character 3 is a range.
const char* const five_items =
    "*ITEM DESCRIPTIONS\n"
    "#I1/ 1,1 2,1 3,1-3\n"
    "#I2/ 1,2 2,2 3,2-4(-9)\n"
    "#I3/ 1,1 3,U\n"
    "#I4/ 1,2 2,4 3,5-6\n"
    "#I5/ 1,1 2,5<rare>/U 3,-\n";

class ListMatching : public testing::Test {
 protected:
  // The 1 has the list parsed during construction, so the tests can search at once.
  ListMatching() : file(five_items), list(file.path(), 1) {}

  int first(int character, std::vector<double> query, int exclude_unknown = 1,
            int use_extremes = 1) {
    return list.first_matching(character, data_of(query), count_of(query), exclude_unknown,
                               use_extremes);
  }
  int next(int character, std::vector<double> query, int exclude_unknown = 1,
           int use_extremes = 1) {
    return list.next_matching(character, data_of(query), count_of(query), exclude_unknown,
                              use_extremes);
  }
  std::vector<int> all(int character, std::vector<double> query, int exclude_unknown = 1,
                       int use_extremes = 1) {
    // Item numbers start at 1, which leaves 0 free to end the loop. The call to first sets the
    // cursor anew, so the result does not depend on earlier searches; afterwards the cursor rests
    // on the last item found.
    std::vector<int> found;
    for (int item = first(character, query, exclude_unknown, use_extremes); item != 0;
         item = next(character, query, exclude_unknown, use_extremes)) {
      found.push_back(item);
    }
    return found;
  }

  // Has to be declared before list: members are initialised in this order, and the list's
  // constructor already needs the path. Destruction runs the other way, so the list goes first.
  TempFile file;
  tDeltaItemList list;
};

// A parsed item finds the attribute for a character among its attributes:
// by binary search when their character numbers ascend, by a walk when they
// do not. Either way the first attribute for the character decides.
TEST(ParsedItemMatches, FirstAttributeDecidesWhetherNumbersAscendOrNot) {
  // With five attributes, the middle one of "Ascending" is the second of three for character 5 and
  // holds 3. A binary search that stopped at the first hit would therefore decide by 3 instead of
  // 1; it has to move down to the lowest position.
  TempFile file(
      "#Ascending/ 1,1 5,1 5,3 5,3 9,2\n"
      "#Descending/ 9,2 5,1 5,3 1,1\n"
      "#Mixed/ 5,1 1,1 5,3 9,2 7,4\n");
  tDeltaItemList list(file.path(), 1);
  ASSERT_EQ(list.get_items_nb(), 3);
  const double one = 1, three = 3, two = 2, four = 4;
  for (int item = 1; item <= 3; ++item) {
    SCOPED_TRACE(list.get_item_name(item, 1));
    EXPECT_EQ(list.matches(item, 5, &one, 1, 1, 1), 1);
    EXPECT_EQ(list.matches(item, 5, &three, 1, 1, 1), 0);
    EXPECT_EQ(list.matches(item, 9, &two, 1, 1, 1), 1);
    EXPECT_EQ(list.matches(item, 1, &one, 1, 1, 1), 1);
    EXPECT_EQ(list.matches(item, 4, &one, 1, 1, 1), 0);  // absent, below and between numbers
    EXPECT_EQ(list.matches(item, 6, &one, 1, 0, 1), 1);
    // 10 is above every number present, so a search by position ends past the last attribute and
    // must not read there.
    EXPECT_EQ(list.matches(item, 10, &one, 1, 1, 1), 0);
  }
  // In "Mixed" 7 comes after 9, so a walk that stopped at the first larger number would miss it.
  EXPECT_EQ(list.matches(3, 7, &four, 1, 1, 1), 1);
}

TEST_F(ListMatching, MatchesOneItemByNumber) {
  // The tests that follow by number rest on this count, so a wrong one ends the test here.
  ASSERT_EQ(list.get_items_nb(), 5);
  const double two = 2;
  EXPECT_EQ(list.matches(2, 1, &two, 1, 1, 1), 1);
  EXPECT_EQ(list.matches(3, 1, &two, 1, 1, 1), 0);
  EXPECT_EQ(list.matches(3, 2, &two, 1, 0, 1), 1);  // no attribute for character 2
  EXPECT_EQ(list.matches(3, 2, &two, 1, 1, 1), 0);
  // Out of range: 0, although an item without the character would agree.
  for (int item : {0, -1, 6, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    EXPECT_EQ(list.matches(item, 2, &two, 1, 0, 1), 0) << item;
  }
}

TEST_F(ListMatching, FindsEveryAgreeingItemInOrder) {
  EXPECT_EQ(all(1, {2}), (std::vector<int>{2, 4}));
  EXPECT_EQ(all(1, {1}), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(all(2, {5}), (std::vector<int>{5}));
  EXPECT_EQ(all(2, {9}, 0), (std::vector<int>{3, 5}));  // missing, then unknown
  // Item 2 holds 2-4(-9), so 7 agrees through the extreme maximum; with extremes set aside in the
  // next check nothing is left.
  EXPECT_EQ(all(3, {7}), (std::vector<int>{2}));
  EXPECT_EQ(all(3, {7}, 1, 0), (std::vector<int>{}));
  // Ranges accept an empty query, so items 1, 2 and 4 are found. Item 3 is unknown and joins once
  // unknowns are included; the inapplicable item 5 stays out either way.
  EXPECT_EQ(all(3, {}), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(all(3, {}, 0), (std::vector<int>{1, 2, 3, 4}));
  // NaN lies within no range, which leaves the U of item 3.
  EXPECT_EQ(all(3, {not_a_number}, 0), (std::vector<int>{3}));
  // No item has character 8, so the outcome depends on exclude_unknown alone.
  EXPECT_EQ(all(8, {1}, 0), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(all(8, {1}, 1), (std::vector<int>{}));
}

TEST_F(ListMatching, CursorStaysOnTheLastItemFound) {
  EXPECT_EQ(first(1, {2}), 2);
  EXPECT_EQ(next(1, {2}), 4);
  // A failed next returns 0 and leaves the cursor at 4; it neither wraps round to item 1 nor moves
  // to the end.
  EXPECT_EQ(next(1, {2}), 0);
  EXPECT_EQ(next(1, {2}), 0);
  // Still at 4: another query goes on from item 5.
  EXPECT_EQ(next(1, {1}), 5);
  EXPECT_EQ(next(1, {1}), 0);  // at the last item
}

TEST_F(ListMatching, NextAfterAFailedFirstStartsFromItemOne) {
  EXPECT_EQ(first(1, {2}), 2);
  EXPECT_EQ(next(1, {2}), 4);
  // No item has the value 7. The failed search still drops the old position 4, which is why the
  // next call finds item 1 and not item 5.
  EXPECT_EQ(first(1, {7}), 0);
  EXPECT_EQ(next(1, {1}), 1);
}

TEST_F(ListMatching, CursorStartsAtZero) {
  // On a fresh list next works without a preceding first, as the cursor before item 1 makes the
  // search begin there.
  EXPECT_EQ(next(1, {1}), 1);
  EXPECT_EQ(next(1, {1}), 3);
}

TEST_F(ListMatching, NextMayChangeTheQuery) {
  EXPECT_EQ(first(1, {2}), 2);
  EXPECT_EQ(next(1, {1}), 3);
  // The character may change as well: the cursor is at 3, and item 4 holds "2,4".
  EXPECT_EQ(next(2, {4}), 4);
}

TEST_F(ListMatching, FirstStartsANewSearch) {
  EXPECT_EQ(first(1, {1}), 1);
  EXPECT_EQ(next(1, {1}), 3);
  EXPECT_EQ(first(1, {1}), 1);
}

TEST_F(ListMatching, ParsingLeavesTheCursorAlone) {
  EXPECT_EQ(first(1, {2}), 2);
  EXPECT_EQ(next(1, {2}), 4);
  ASSERT_EQ(list.parse_items(), 1);
  EXPECT_EQ(next(1, {1}), 5);  // the cursor is still at 4

  EXPECT_EQ(first(1, {2}), 2);
  EXPECT_EQ(next(1, {2}), 4);
  // Three items are fewer than the cursor's 4, so next_matching must compare the kept cursor with
  // the new size before it reads an item. A first search then makes the list usable again.
  TempFile shorter("#S1/ 1,1\n#S2/ 1,1\n#S3/ 1,1\n");
  list.set_filename(shorter.path(), 1);
  ASSERT_EQ(list.get_items_nb(), 3);
  EXPECT_EQ(next(1, {1}), 0);  // 4 is beyond the new list
  EXPECT_EQ(first(1, {1}), 1);
}

TEST(ListMatchingEmpty, EmptyAndFilelessListsFindNothing) {
  TempFile file("*ITEM DESCRIPTIONS\n");
  tDeltaItemList parsed(file.path(), 1);
  tDeltaItemList fileless;
  // Unknowns are included in these calls, so an item lacking character 1 would agree; a result of
  // 0 shows that no item was looked at. The repeated next checks that a failed call does not move
  // the cursor into the list.
  const double one = 1;
  for (tDeltaItemList* list : {&parsed, &fileless}) {
    EXPECT_EQ(list->first_matching(1, &one, 1, 0, 1), 0);
    EXPECT_EQ(list->next_matching(1, &one, 1, 0, 1), 0);
    EXPECT_EQ(list->next_matching(1, &one, 1, 0, 1), 0);
    EXPECT_EQ(list->matches(1, 1, &one, 1, 0, 1), 0);
  }
}

TEST(ListMatchingRealData, SampleItems) {
  const std::string path = shared_data_folder() + "/sample/items";
  if (!std::ifstream(path).good()) GTEST_SKIP() << "no " << path;
  tDeltaItemList list(path.c_str(), 1);
  ASSERT_GE(list.get_items_nb(), 1);
  // Item 1 holds "86,1&2&3&5" and "26,2.3-7".
  const double all_four[] = {5, 3, 2, 1};
  // 3 and 5 are stored but not in this query, so the combination disagrees; the order of the query
  // values plays no part.
  const double two_only[] = {1, 2};
  EXPECT_EQ(list.matches(1, 86, all_four, 4, 1, 1), 1);
  EXPECT_EQ(list.matches(1, 86, two_only, 2, 1, 1), 0);
  // 2.3 is the lower bound itself, so the number read from the file must be the very double that
  // the compiler makes of this literal.
  const double inside[] = {2.3, 7};
  const double outside[] = {2.29};
  EXPECT_EQ(list.matches(1, 26, inside, 2, 1, 1), 1);
  EXPECT_EQ(list.matches(1, 26, outside, 1, 1, 1), 0);
  // Every item found by the search agrees, and every other one does not.
  const double one = 1;
  std::vector<int> found;
  for (int item = list.first_matching(2, &one, 1, 0, 1); item != 0;
       item = list.next_matching(2, &one, 1, 0, 1)) {
    found.push_back(item);
  }
  // Asking matches item by item gives a second route to the same set. Comparing the vectors also
  // catches an item that the search returns twice or out of order.
  std::vector<int> expected;
  for (int item = 1; item <= list.get_items_nb(); ++item) {
    if (list.matches(item, 2, &one, 1, 0, 1)) expected.push_back(item);
  }
  EXPECT_EQ(found, expected);
}

}  // namespace
