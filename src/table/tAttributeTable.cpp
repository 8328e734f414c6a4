#include "table/tAttributeTable.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "table/tAttributeGroups.h"
#include "table/tTextIndex.h"
#include "work/task_runner.h"

std::vector<int> tAttributeTable::part_firsts(int items_nb, int threads) {
  const int most_parts = std::max(1, items_nb / task_size::table_items);
  const int parts_nb = std::max(1, std::min(threads, most_parts));
  std::vector<int> firsts;
  for (int k = 0; k <= parts_nb; ++k) {
    firsts.push_back(static_cast<int>(static_cast<long long>(items_nb) * k / parts_nb));
  }
  return firsts;
}

size_t tAttributeTable::count_rows(const tDeltaItemList& items) {
  size_t rows = 0;
  for (int i = 1; i <= items.get_items_nb(); ++i) rows += items.get_attributes_nb(i);
  return rows;
}

tAttributeTable::tAttributeTable(const tDeltaItemList& items, int chars_nb, bool utf8, int* item_at,
                                 int* character_at, tWork& work) {
  const int items_nb = items.get_items_nb();
  const size_t rows = count_rows(items);
  attribute = std::make_shared<tTextColumn>(rows, utf8);
  comment = std::make_shared<tTextColumn>(rows, utf8);
  values = std::make_shared<tTextColumn>(rows, utf8);
  work.add_total(items_nb);

  // A part of the items per thread, each with texts of its own, taken over
  // in part order once all are done, their cells numbered anew. The parts
  // follow the threads, unlike most tasks: a text kept in two parts is kept
  // twice, but the texts of every cell are the same for any number of parts.
  const std::vector<int> firsts = part_firsts(items_nb, work.threads());
  const size_t parts_nb = firsts.size() - 1;
  std::vector<size_t> first_rows(parts_nb + 1, 0);
  for (size_t k = 0; k < parts_nb; ++k) {
    size_t part_rows = 0;
    for (int i = firsts[k]; i < firsts[k + 1]; ++i) part_rows += items.get_attributes_nb(i + 1);
    first_rows[k + 1] = first_rows[k] + part_rows;
  }
  struct tPartTexts {
    tTextColumn attribute, comment, values;
    explicit tPartTexts(bool utf8) : attribute(0, utf8), comment(0, utf8), values(0, utf8) {}
  };
  std::vector<std::unique_ptr<tPartTexts>> parts(parts_nb);
  run_tasks(work, parts_nb, [&](size_t k) {
    parts[k] = std::make_unique<tPartTexts>(utf8);
    tPartTexts& texts = *parts[k];
    tTextIndex attribute_index(chars_nb, texts.attribute);
    tTextIndex comment_index(chars_nb, texts.comment);
    tTextIndex values_index(chars_nb, texts.values);
    const int first = firsts[k];
    const int last = firsts[k + 1];
    tAttributeGroups::for_each_by_character(
        items, chars_nb, false, first, last, static_cast<std::ptrdiff_t>(first_rows[k]), work,
        [&](int group, const tAttributeGroups::tEntry& entry) {
          const tAttrDescr& found = *entry.attribute;
          const auto at = static_cast<size_t>(entry.row);
          item_at[at] = entry.item + 1;
          character_at[at] = found.char_number();
          std::string_view found_comment, found_values;
          found.split(found_comment, found_values);
          comment->set_cell(at, comment_index.get(group, found_comment));
          values->set_cell(at, values_index.get(group, found_values));
          // The attribute as get_attribute writes it is the same for the
          // same number and text after it.
          attribute->set_cell(at, attribute_index.get(group, found.text_after_number(),
                                                      [&](std::string_view, std::string& text) {
                                                        found.write_text(text);
                                                      }));
        });
  });
  std::vector<tTextColumn::tNumber> shifts(3 * parts_nb);
  for (size_t k = 0; k < parts_nb; ++k) {
    shifts[3 * k] = attribute->adopt_texts(parts[k]->attribute);
    shifts[3 * k + 1] = comment->adopt_texts(parts[k]->comment);
    shifts[3 * k + 2] = values->adopt_texts(parts[k]->values);
    parts[k].reset();
  }
  // A task per part and column: the first part's shift is 0, and the other
  // columns of a part share out among the threads.
  tTextColumn* const columns[] = {attribute.get(), comment.get(), values.get()};
  run_tasks(work, 3 * parts_nb, [&](size_t t) {
    const size_t k = t / 3;
    columns[t % 3]->shift_cells(first_rows[k], first_rows[k + 1], shifts[t]);
  });
}
