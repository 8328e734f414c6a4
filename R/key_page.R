# An interactive identification page: one HTML file that holds the data set
# as JSON (made by the parser from its coded matrix) and the page's own
# script and style (inst/webkey), and needs nothing else to run.

#' Write an Interactive Identification Page
#'
#' @description Writes one self-contained HTML file that identifies a specimen from the
#' characters a person can see, in any order (a multi-access key): the data
#' set is embedded as JSON made from the parser's coded matrix, and the
#' page's script and style are inlined. The page needs no network, no
#' other file and no framework; it opens from a \samp{file://} address and
#' from any web server.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param file the name of the file to write (replaced when it exists).
#' @param title the title of the page, one string; `NULL` (the
#'   default) gives \samp{"Identification key"}.
#'
#' @details **Characters.** The multistate and numeric characters are listed
#' in DELTA order by their features, with a search box that keeps the
#' characters whose number, feature, states or unit hold every word typed.
#' A multistate character opens its states as check boxes; a numeric
#' character a value, or a range (from, to), with its unit; a decimal comma
#' is read as a point.
#'
#' **Identification.** After every change the page identifies as
#' [delta_identify()] does with `match = "overlap"`,
#' `unknown = TRUE`, `inapplicable = TRUE` and the extremes left
#' out: a taxon agrees with an observation when its states and the states
#' ticked share one, or its normal range and the range typed intersect;
#' unknown, inapplicable and variable taxa agree; implicit values and the
#' dependency rules of the specifications file apply as in the coded
#' matrix. The tolerance selector (0 to 3) keeps the taxa with at most that
#' many disagreements. The taxa left are listed by disagreements, then
#' item number, and the taxa discarded with their number of disagreements
#' and the characters they disagree with (the first 200 of each list are
#' shown, the others counted).
#'
#' **Best characters** orders the characters not used yet as
#' [delta_best()] does, by the number of taxa left expected once
#' the character is observed, \eqn{E = \sum n_s^2 / \sum n_s}{E = sum(n_s^2) / sum(n_s)},
#' where \eqn{n_s} counts the taxa left that could show state \eqn{s}
#' (unknown, inapplicable and variable taxa count in every state); numeric
#' characters take part when the specifications file gives them
#' \samp{*KEY STATES}; characters that split nothing are left out.
#'
#' **Differences** lists, for the taxa left when there are 2 to 8 of
#' them, or for the taxa ticked beside their names, the characters for
#' which two of them have known values that do not overlap, with each
#' taxon's values text, as [delta_differences()].
#'
#' **Descriptions.** A taxon's name opens its description as
#' [delta_describe()] writes it in HTML, implicit values left out;
#' a taxon that describes nothing opens its attributes instead (each
#' character's feature with the taxon's values text and comment).
#'
#' **State.** Each used character can be removed, and *Reset*
#' clears them all. The observations and the tolerance are kept in the
#' address (\samp{#tolerance=1&12=3,1&8=5_7}: states after the character
#' number, a range as \samp{low_high}), so that a result can be linked,
#' bookmarked and reloaded.
#'
#' **Access.** Everything works with the keyboard alone (Tab, Enter,
#' Space, Escape closes a description), the focus is always visible, and
#' every input has its label.
#'
#' **Size and speed.** Sets of taxa are bit sets: a change costs a few
#' passes over \eqn{items / 32} words per character used and per character
#' ranked. The texts of a character's values are written once each, with
#' an index per taxon, and so are the descriptions: per character, each
#' distinct phrase once (\samp{leaf margin entire}), joined with the
#' taxon's other phrases when it is opened. Each phrase is made HTML on its
#' own, so that an RTF style a text leaves open ends with its phrase.
#' Texts are escaped so that nothing in the data can end the page's script
#' element.
#'
#' @return `file`, invisibly. Nothing is printed; the file is written whole
#' or not at all.
#'
#' @section Errors:
#' An argument error (`pellux_argument_error`, see [`pellux_error`]) names
#' the problem when `file` is not one file name or `title` is not one
#' string or `NULL`; a data error (`pellux_data_error`) says when the data
#' set has no item or the key states of its specifications file are wrong;
#' a write error (`pellux_write_error`) says why the file cannot be
#' written.
#'
#' @seealso [delta_identify()], [delta_best()] and
#'   [delta_differences()] for the same answers in R.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(file.path(dir, "chars"), file.path(dir, "items"),
#'                 file.path(dir, "specs"))
#' file <- tempfile(fileext = ".html")
#' write_delta_key_html(p, file, title = "Oaks of Europe")
#' file.size(file)
#' # Open it in a browser: utils::browseURL(file)
#' unlink(file)
#'
#' @keywords file
#' @export
write_delta_key_html <- function(p, file, title = NULL, directives = NULL, images = NULL) {
  check_parser(p)
  check_file(file)
  check_key_states(p, NULL)
  if (!is.null(title) && (!is.character(title) || length(title) != 1L || is.na(title))) {
    refuse_argument("title", "one string, or NULL for the directives' HEADING", title)
  }
  paths <- page_directive_paths(p, directives)
  folders <- page_image_folders(p, images)
  if (p$item_count() == 0L) {
    raise_error("data", "There is no item to identify", file = NA_character_)
  }
  encoding <- parser_encoding(p)
  page_folder <- normalizePath(dirname(path.expand(file)), winslash = "/", mustWork = FALSE)
  made <- run_core(.Call(pellux_key_page, p, enc2utf8(if (is.null(title)) "" else title), paths,
                         folders, page_folder, encoding))
  if (!is.null(made$failed)) {
    stop(directive_error(to_utf8(made$message, encoding), paths[[made$failed]]))
  }
  if (isTRUE(attr(made, "undefined_bytes"))) {
    warn_undefined_bytes(if (identical(encoding, "auto")) "CP1252" else encoding)
  }
  if (length(made$notes) > 0L) {
    warning(paste0("Some directives were left unread:\n",
                   paste0("  ", to_utf8(made$notes, encoding), collapse = "\n")), call. = FALSE)
  }
  warn_unshown_images(to_utf8(made$missing, encoding), to_utf8(made$unusable, encoding), folders)
  page <- key_page_template(made$title, made$nonce)
  write_atomically(file, function(con) {
    writeBin(charToRaw(page$before), con)
    writeBin(made$data, con)
    writeBin(charToRaw(page$middle), con)
    writeBin(made$lazy, con)
    writeBin(charToRaw(page$after), con)
  })
}

# The paths of the page's directive files, relative to the parser's folder;
# each must be there.
page_directive_paths <- function(p, directives) {
  if (is.null(directives)) return(character(0))
  if (!is.character(directives) || length(directives) == 0L || anyNA(directives) ||
      !all(nzchar(directives))) {
    refuse_argument("directives", "NULL or the names of directive files, such as \"toint\"",
                    directives)
  }
  paths <- vapply(directives, function(f) directive_path(p, f), "", USE.NAMES = FALSE)
  for (path in paths) {
    if (!file.exists(path) || dir.exists(path)) {
      stop(directive_error(sprintf("Directive file not found: '%s'", path), path))
    }
  }
  normalizePath(paths, winslash = "/")
}

# The folders the page's images are looked for in: those given, else the
# data set's folder and its images folder.
page_image_folders <- function(p, images) {
  if (is.null(images)) {
    folder <- attr(p, "delta_folder", exact = TRUE)
    if (is.null(folder)) folder <- dirname(p$get_filename())
    images <- c(folder, file.path(folder, "images"))
    images <- images[dir.exists(images)]
  } else if (!is.character(images) || length(images) == 0L || anyNA(images) ||
             !all(dir.exists(path.expand(images)))) {
    refuse_argument("images", "NULL or the paths of folders that hold the images", images)
  }
  normalizePath(path.expand(images), winslash = "/")
}

# One warning for the image files that the page shows as their captions.
warn_unshown_images <- function(missing, unusable, folders) {
  if (length(missing) == 0L && length(unusable) == 0L) return(invisible())
  lines <- c(
    if (length(missing)) sprintf("not found in %s: %s", paste(folders, collapse = ", "),
                                 paste(missing, collapse = ", ")),
    if (length(unusable)) sprintf("not a PNG, GIF, JPEG, BMP or WebP image: %s",
                                  paste(unusable, collapse = ", "))
  )
  raise_warning("image", paste0("Some images are shown as their captions, their files ",
                                paste(lines, collapse = "; and ")),
                files = c(missing, unusable))
}

# The page around its data: the HTML of inst/webkey/key.html with its title,
# its nonce (the content security policy lets only the page's own script and
# style run), style and script put in, split where the two parts of the data go.
key_page_template <- function(title, nonce) {
  read_file <- function(name) {
    path <- system.file("webkey", name, package = "Pellux", mustWork = TRUE)
    paste(readLines(path, encoding = "UTF-8", warn = FALSE), collapse = "\n")
  }
  html <- read_file("key.html")
  parts <- list(
    "<!-- title -->" = html_escape(title),
    "<!-- nonce -->" = nonce,
    "/* style */" = read_file("key.css"),
    "/* script */" = read_file("key.js")
  )
  for (marker in names(parts)) {
    html <- paste(strsplit(html, marker, fixed = TRUE)[[1L]], collapse = parts[[marker]])
  }
  halves <- strsplit(html, "<!-- data -->", fixed = TRUE)[[1L]]
  rest <- strsplit(halves[2L], "<!-- lazy -->", fixed = TRUE)[[1L]]
  list(before = enc2utf8(halves[1L]), middle = enc2utf8(rest[1L]),
       after = enc2utf8(paste0(rest[2L], "\n")))
}

# A text as HTML text: its markup characters as entities.
html_escape <- function(x) {
  entities <- c("&" = "&amp;", "<" = "&lt;", ">" = "&gt;", "\"" = "&quot;")
  for (markup in names(entities)) x <- gsub(markup, entities[[markup]], x, fixed = TRUE)
  x
}
