/*
 * Turns the image names of directives into sources a page can show, each name resolved once and
 * then known by its index. A name is first reduced to a relative path, then tried in the folders
 * in order; the first file that opens is judged by its leading bytes. It is embedded as base64
 * while the size limits allow and otherwise linked relative to the page's folder. The running
 * total of embedded bytes makes the result depend on the order in which names are asked for.
 */
#include "page/tPageImages.h"

#include <memory>
#include <utility>

#include "file/tFile.h"
#include "model/key_page_json.h"
#include "model/text_escaping.h"

namespace {

// The parts of a path between its '/'s, empty ones left out.
std::vector<std::string> parts_of(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    const size_t slash = std::min(path.size(), path.find('/', at));
    if (slash > at) parts.push_back(path.substr(at, slash - at));
    // Moves past the slash, or past the end after the last part, which stops the loop: "/a//b/"
    // gives "a" and "b".
    at = slash + 1;
  }
  return parts;
}

// The name with '/' between its parts; empty when it is absolute or climbs
// out of the folder it is looked for in.
std::string safe_name(const std::string& name) {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  // A colon in second place marks a drive, as in "D:/images".
  const bool absolute = path.empty() || path[0] == '/' || (path.size() > 1 && path[1] == ':');
  if (absolute) return "";
  const std::vector<std::string> parts = parts_of(path);
  std::string kept;
  for (const std::string& part : parts) {
    // Refused wherever it stands, even in "a/../b.gif", which would stay inside the folder.
    if (part == "..") return "";
    if (part == ".") continue;
    if (!kept.empty()) kept += '/';
    kept += part;
  }
  return kept;
}

// A path part as a URL writes it: letters, digits and "-._~" as they are,
// every other byte as %XX.
std::string url_part(const std::string& part) {
  std::string out;
  append_percent_encoded(out, part, "");
  return out;
}

}  // namespace

tPageImages::tPageImages(std::vector<std::string> folders, std::string page_folder)
    : folders(std::move(folders)), page_folder(std::move(page_folder)) {}

// Names are compared as written, and missing files are kept too, so none is looked for twice.
// Files are only appended, so an index once given stays valid.
int tPageImages::find(const std::string& name) {
  for (size_t k = 0; k < files.size(); ++k) {
    if (files[k].name == name) return static_cast<int>(k);
  }
  files.push_back(look_for(name));
  return static_cast<int>(files.size()) - 1;
}

std::string tPageImages::media_type(const std::string& head) {
  auto starts = [&](const char* bytes, size_t n) { return head.compare(0, n, bytes, n) == 0; };
  if (starts("\x89PNG\r\n\x1a\n", 8)) return "image/png";
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return "image/gif";
  if (starts("\xFF\xD8\xFF", 3)) return "image/jpeg";
  if (starts("BM", 2) && head.size() >= 14) return "image/bmp";
  // RIFF holds other formats too; the name at byte 8 tells them apart.
  if (starts("RIFF", 4) && head.size() >= 12 && head.compare(8, 4, "WEBP") == 0) {
    return "image/webp";
  }
  return "";
}

std::string tPageImages::relative_url(const std::string& path, const std::string& folder) {
  const std::vector<std::string> to = parts_of(path);
  const std::vector<std::string> from = parts_of(folder);
  size_t common = 0;
  while (common < to.size() && common < from.size() && to[common] == from[common]) ++common;
  std::string url;
  // A path on another drive than the page's ("D:/images") has no relative URL.
  const bool drive = !to.empty() && to[0].size() == 2 && to[0][1] == ':';
  // The drive is written as it is, since url_part would encode its colon.
  if (drive && common == 0) {
    url = "file:///" + to[0];
    for (size_t k = 1; k < to.size(); ++k) url += "/" + url_part(to[k]);
    return url;
  }
  // One step up for each folder part not shared: from "/d/pages" to "/d/images/leaf one.jpg" only
  // "d" is common, giving "../images/leaf%20one.jpg".
  for (size_t k = common; k < from.size(); ++k) url += "../";
  for (size_t k = common; k < to.size(); ++k) {
    if (k > common) url += '/';
    url += url_part(to[k]);
  }
  return url;
}

tPageImages::tFile tPageImages::look_for(const std::string& name) {
  tFile found;
  found.name = name;
  const std::string relative = safe_name(name);
  found.missing = true;
  if (relative.empty()) return found;
  for (const std::string& folder : folders) {
    const std::string path =
        folder.empty() || folder.back() == '/' ? folder + relative : folder + "/" + relative;
    ::tFile file(path.c_str());
    // Only a file that doesn't open sends the search on; one that opens but is unusable ends it.
    if (file.open(0) != 1) continue;
    found.missing = false;
    const long size = file.size();
    std::string head(16, '\0');
    const int read = size > 0 ? file.read(&head[0], 16) : 0;
    head.resize(read > 0 ? static_cast<size_t>(read) : 0);
    const std::string type = media_type(head);
    if (size <= 0 || type.empty()) {
      found.unusable = true;
      return found;
    }
    const auto bytes = static_cast<size_t>(size);
    // A file too large for what remains is linked and not counted, so a smaller one later may
    // still be embedded.
    if (bytes <= max_embedded_file && embedded + bytes <= max_embedded_total) {
      std::string content(bytes, '\0');
      // Reading the head moved the position, so the whole file is read from its beginning again.
      if (file.goto_begin_r() != 1 || file.read(&content[0], static_cast<int>(size)) != size) {
        found.unusable = true;
        return found;
      }
      embedded += bytes;
      found.source = "data:" + type + ";base64,";
      append_base64(found.source, reinterpret_cast<const std::uint8_t*>(content.data()),
                    content.size());
    } else {
      found.source = relative_url(path, page_folder);
    }
    return found;
  }
  return found;
}
