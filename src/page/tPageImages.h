#ifndef PELLUX_PAGE_TPAGEIMAGES_H
#define PELLUX_PAGE_TPAGEIMAGES_H

#include <cstddef>
#include <string>
#include <vector>

// The image files of an identification page, as the image directives name
// them ("pet01.gif", "photos\leaf.jpg"): each looked for in the folders
// given, in order, and then embedded in the page as a data address while
// the page's limits allow, else linked by its path relative to the page.
// A name that climbs out of the folders ("..") or is absolute is not looked
// for; a file that is not a PNG, GIF, JPEG, BMP or WebP image is not shown.
class tPageImages {
 public:
  // The largest file embedded, and the most bytes of files embedded in all.
  static constexpr size_t max_embedded_file = 512 * 1024;
  static constexpr size_t max_embedded_total = 16 * 1024 * 1024;

  struct tFile {
    std::string name;  // as the directive names it
    // What the page's <img> shows: a data address, or a URL relative to
    // the page; empty when the file is missing or no image.
    std::string source;
    bool missing = false;   // found in none of the folders
    bool unusable = false;  // found, but not an image the page shows, or unreadable
  };

  // Images looked for in folders, for a page written into page_folder
  // (paths with '/' between their parts, as R's normalizePath writes them).
  tPageImages(std::vector<std::string> folders, std::string page_folder);

  // The number of the file of the name among those found, 0-based; the
  // file is looked for and read the first time it is named.
  int find(const std::string& name);
  // The files named so far, in the order first named.
  const std::vector<tFile>& get_files() const { return files; }

  // The media type of an image's first bytes; empty for none the page shows.
  static std::string media_type(const std::string& head);
  // The URL of a file at path relative to folder (both absolute, '/'
  // between parts): "../images/leaf%20one.jpg"; a file:// URL when they
  // share no root.
  static std::string relative_url(const std::string& path, const std::string& folder);

 private:
  // Looks for and reads the file of name.
  tFile look_for(const std::string& name);

  std::vector<std::string> folders;
  std::string page_folder;
  std::vector<tFile> files;
  size_t embedded = 0;  // bytes embedded so far
};

#endif
