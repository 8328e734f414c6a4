# An interactive identification page: one HTML file that holds the data set
# as JSON (made by the parser from its coded matrix) and the page's own
# script and style (inst/webkey), and needs nothing else to run.

#' Write an Interactive Identification Page
#'
#' @description Writes one self-contained HTML file that identifies a specimen from the
#' characters a person can see, in any order (a multi-access key), as a
#' herbarium or a museum would publish it: formatted texts, character notes
#' and images from the data set's own directive files, the match settings,
#' reliabilities and keywords of an interactive key, and its tools to
#' separate, diagnose and compare taxa. The page needs no network, no other
#' file and no framework; it opens from a \samp{file://} address and from any
#' web server.
#'
#' @param p a [`DeltaParser`], for example from [read_delta()].
#' @param file the name of the file to write (replaced when it exists).
#' @param title the title of the page, one string; `NULL` (the default)
#'   takes the \samp{*HEADING} of the directive files, else
#'   \samp{"Identification key"}.
#' @param directives `NULL`, or the names of DELTA directive files, read in
#'   order with the files their \samp{*INPUT FILE} directives name (see
#'   [delta_directives()]): the data set's `toint` (TRANSLATE INTO INTKEY
#'   FORMAT), which reads `cnotes`, `cimages` and `timages`, and the
#'   interactive key's initialization files. A name without a folder is
#'   looked for in the data set's folder (see [read_delta()]).
#' @param images `NULL`, or the folders that hold the image files the image
#'   directives name, looked in in order; `NULL` looks in the data set's
#'   folder and its `images` folder.
#'
#' @details **Texts.** Every text of the data set is shown as its RTF marks
#' format it: italics, bold, super- and subscripts, dashes, degrees and
#' quotes (\samp{\\i{}Poa\\i0{}}, \samp{mm\\super{}2\\nosupersub{}},
#' \samp{\\endash{}}); nothing else of it is markup, and no script from the
#' data can run (the page's content security policy lets only its own script
#' and style run). Features, states and units show their comments in their
#' angle brackets, as interactive keys show them (\samp{leaf blades
#' <abaxial surface>}), without the comments inside comments, which the DELTA
#' format keeps for the author's own notes. Where space is short (the lists
#' of characters used, best characters, disagreements, differences, tools)
#' a character is named by its feature when no other character shares it,
#' else by its feature with its comments, else by both with its number. A
#' taxon is named by its name, the comments of the name (an authority) in
#' its description's title.
#'
#' **Characters.** The multistate and numeric characters are listed in DELTA
#' order, with a search box that keeps the characters whose number, feature,
#' states or unit hold every word typed, and a menu of groups: all, used,
#' not used, those with notes or images, and the keywords and headings of the
#' directives (below). A multistate character opens its states as check
#' boxes; a numeric character a value, or a range (from, to), with its unit;
#' a decimal comma is read as a point. A character's note and images open
#' beside it.
#'
#' **Identification.** After every change the page identifies as
#' [delta_identify()] does with the page's match settings: how a taxon's
#' values must agree with what is observed (overlap, the default, subset or
#' exact), whether unknown and whether inapplicable values agree with any
#' observation (both do by default), and the tolerance (0 to 3
#' disagreements), the extremes left out. Implicit values and the dependency
#' rules of the specifications file apply as in the coded matrix. The taxa
#' left are listed by disagreements, then item number, and the taxa discarded
#' with their number of disagreements and the characters they disagree with
#' (the first 200 of each list are shown, the others counted). One taxon left
#' is shown as identified. *Undo* takes back the last change (a state, a
#' value, the tolerance, a setting), *Reset* clears them all.
#'
#' **Best characters** orders the characters not used yet as [delta_best()]
#' does with the directives' reliabilities: by the number of taxa left
#' expected once the character is observed, \eqn{E = \sum n_s^2 / \sum n_s}{E =
#' sum(n_s^2) / sum(n_s)}, where \eqn{n_s} counts the taxa left that could
#' show state \eqn{s}, weighted by reliability: a character of reliability
#' \eqn{r} ranks by \eqn{RBASE^{r - 5} (N - E)}{RBASE^(r - 5) * (N - E)}, the
#' taxa it is expected to remove among the \eqn{N} left; a character of
#' reliability 0 is not listed. Numeric characters take part when the
#' specifications file gives them \samp{*KEY STATES}.
#'
#' **Differences** lists, for the taxa left when there are 2 to 8 of
#' them, or for the taxa ticked beside their names, the characters for
#' which two of them have known values that do not overlap, as
#' [delta_differences()], with each taxon's states or range in words.
#'
#' **A taxon** opens its images and its description as [delta_describe()]
#' writes it in HTML (at its top), implicit values left out; a taxon that
#' describes nothing shows its values instead. Its tools, with the page's
#' match settings and the characters it uses: *Separate*, the characters that
#' tell it from the other taxa left (from every other taxon when it is not
#' among them or alone), most first, as [delta_separate()] with the
#' directives' reliabilities; *Diagnose*, a
#' diagnostic description among every taxon at a level of 1 to 5, as
#' [delta_diagnose()] with the directives' reliabilities; *Similar taxa*, the
#' ten nearest, as [delta_similar()]. *Summary of the taxa left* counts, per
#' character, what they record, as [delta_summary()].
#'
#' **Directives.** The directive files give the page:
#' \itemize{
#'   \item \samp{*HEADING}: its title, when `title` is `NULL`;
#'   \item \samp{*CHARACTER NOTES}: a note beside each character;
#'   \item \samp{*CHARACTER RELIABILITIES} (or the interactive key's
#'     \samp{*SET RELIABILITIES}), with \samp{*RBASE} (\samp{*SET RBASE}, 1.4
#'     by default): the best characters' order and the diagnoses' choice;
#'   \item \samp{*CHARACTER IMAGES} and \samp{*TAXON IMAGES}: the images of
#'     characters and taxa, with their subjects as captions and their
#'     overlays (features, states, values, units, texts, taxon names) placed
#'     on them; a click on a state's box or hot spot ticks or unticks the
#'     state, as in Intkey;
#'   \item the interactive key's \samp{*DEFINE CHARACTERS "keyword" 6-18} and
#'     \samp{*DEFINE TAXA "keyword" 4-6}: groups that filter the lists of
#'     characters, best characters and taxa; \samp{*CHARACTER HEADINGS}, else
#'     \samp{*ITEM SUBHEADINGS}: groups of the characters from each heading to
#'     the next;
#'   \item \samp{*SET MATCH} (words \samp{OVERLAP}, \samp{SUBSET} or
#'     \samp{EXACT}, and \samp{UNKNOWNS}, \samp{INAPPLICABLES} for the values
#'     that agree), \samp{*SET TOLERANCE} and \samp{*SET DIAGLEVEL}: the
#'     settings the page opens with and *Reset* returns to;
#'   \item \samp{*EXCLUDE CHARACTERS} and \samp{*INCLUDE CHARACTERS}: the
#'     characters the page lists and uses.
#' }
#'
#' **Images.** An image file is looked for in the folders of `images` and
#' read from the first that holds it; a name that leaves its folder
#' (\samp{..}) or is absolute is not looked for. A PNG, GIF, JPEG, BMP or WebP
#' image (told by its first bytes) of at most 512 KiB is embedded, as long as
#' the embedded images stay within 16 MiB in all, so that the page stays one
#' file; a larger one is linked by its path relative to the page, and must
#' then travel with it. A file that is missing, or is no such image, is
#' named in one warning and shown as its caption.
#'
#' **State.** The observations, the tolerance and the match settings are
#' kept in the address (\samp{#tolerance=1&match=subset&12=3,1&8=5_7}: states
#' after the character number, a range as \samp{low_high}), so that a result
#' can be linked, bookmarked and reloaded.
#'
#' **Layout and access.** Two columns on a wide screen (characters,
#' identification), one under 700 pixels, as on a phone; printed, the result
#' alone, or the taxon opened. Everything works with the keyboard alone
#' (Tab, Enter, Space; Escape closes a taxon; an image's state regions are
#' buttons), the focus is always visible, and every input has its label.
#'
#' **Size and speed.** Sets of taxa are bit sets: a change costs a few
#' passes over \eqn{items / 32} words per character used and per character
#' ranked. The descriptions are written whole per taxon, in blocks of 256
#' taxa, a long block deflated (the browser inflates it when one of its
#' taxa is opened); the normal ranges of the numeric characters are read
#' when first needed. On 40,000 taxa of 500 characters with a note each, the
#' page (144 MB) is written in about 1.5 s on the threads that
#' `options(Pellux.threads)` sets, loads in Chromium in about 1.1 s and
#' answers a change in about 16 ms. Its writing shows its progress and stops
#' at Ctrl-C. Opening the page's descriptions needs a browser that inflates
#' data (`DecompressionStream`: Chromium 80, Firefox 113, Safari 16.4 and
#' later) where the data set's descriptions are long.
#'
#' @return `file`, invisibly. Nothing is printed; the file is written whole
#' or not at all.
#'
#' @section Errors and warnings:
#' An argument error (`pellux_argument_error`, see [`pellux_error`]) names
#' the problem when `file` is not one file name, `title` is not one string or
#' `NULL`, `directives` not file names or `images` not folders; a read error
#' (`pellux_read_error`) names a directive file that is missing or that
#' cannot be read, with its line and directive (a \samp{*SET MATCH} word, a
#' reliability, tolerance, level or base out of its range); a data error
#' (`pellux_data_error`) says when the data set has no item or the key states
#' of its specifications file are wrong; a write error (`pellux_write_error`)
#' says why the file cannot be written. A warning says what the directive
#' files left unread (a missing \samp{*INPUT FILE}), and one of class
#' `pellux_image_warning` names the images shown as their captions.
#'
#' @seealso [delta_identify()], [delta_best()], [delta_differences()],
#'   [delta_separate()], [delta_diagnose()], [delta_similar()] and
#'   [delta_summary()] for the same answers in R; [delta_directives()] for
#'   what the directive files say.
#'
#' @examples
#' dir <- system.file("extdata", "quercus", package = "Pellux")
#' p <- read_delta(dir)
#' file <- tempfile(fileext = ".html")
#' # The oaks' toint (heading, reliabilities, notes) and the interactive
#' # key's keywords.
#' write_delta_key_html(p, file, directives = c("toint", "intkey.ink"))
#' file.size(file)
#' # Open it in a browser: utils::browseURL(file)
#' unlink(file)
#'
#' @keywords file
#' @inheritSection delta_check Numeric values that are no numbers
#' @export
write_delta_key_html <- function(p, file, title = NULL, directives = NULL, images = NULL) {
  check_parser(p)
  check_file(file)
  check_key_states(p, NULL)
  check_string(title, "title", "for the directives' HEADING")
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
  warn_undefined_bytes_of(made, encoding)
  if (length(made$notes) > 0L) {
    warning(paste0("Some directives were left unread:\n",
                   paste0("  ", to_utf8(made$notes, encoding), collapse = "\n")), call. = FALSE)
  }
  warn_unshown_images(to_utf8(made$missing, encoding), to_utf8(made$unusable, encoding), folders)
  page <- key_page_template(made$title_html, made$nonce)
  # The pieces go to the writer as they are: the page may be hundreds of MB.
  write_file_whole(file, list(charToRaw(page$before), made$data, charToRaw(page$middle),
                              made$lazy, charToRaw(page$after)))
}

# The paths of the page's directive files, each found as directive_path()
# says; each must be there.
page_directive_paths <- function(p, directives) {
  if (is.null(directives)) return(character(0))
  if (!is.character(directives) || length(directives) == 0L || anyNA(directives) ||
      !all(nzchar(directives))) {
    refuse_argument("directives", "NULL or the names of directive files, such as \"toint\"",
                    directives)
  }
  paths <- vapply(directives, function(f) existing_directive_file(p, f), "", USE.NAMES = FALSE)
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

# The page around its data: the HTML of inst/webkey/key.html with its title
# (already HTML), its nonce (the content security policy lets only the
# page's own script and style run), style and script put in, split where the
# two parts of the data go. The title is put in last: a marker in it is text.
key_page_template <- function(title_html, nonce) {
  read_file <- function(name) {
    path <- system.file("webkey", name, package = "Pellux", mustWork = TRUE)
    paste(readLines(path, encoding = "UTF-8", warn = FALSE), collapse = "\n")
  }
  html <- read_file("key.html")
  parts <- list(
    "<!-- nonce -->" = nonce,
    "/* style */" = read_file("key.css"),
    "/* script */" = read_file("key.js"),
    "<!-- title -->" = title_html
  )
  for (marker in names(parts)) {
    html <- paste(strsplit(html, marker, fixed = TRUE)[[1L]], collapse = parts[[marker]])
  }
  halves <- strsplit(html, "<!-- data -->", fixed = TRUE)[[1L]]
  rest <- strsplit(halves[2L], "<!-- lazy -->", fixed = TRUE)[[1L]]
  list(before = enc2utf8(halves[1L]), middle = enc2utf8(rest[1L]),
       after = enc2utf8(paste0(rest[2L], "\n")))
}

