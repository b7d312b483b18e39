// A deliberately small HTML scanner: comments, raw-text elements and script elements are all it needs to
// know about; everything else is text it walks past.
#include "inline_scripts.hpp"

#include <cctype>

namespace ostmere::embed {
namespace {

// Collects the text of every script element without a src attribute, in document order and in the
// form a browser would see after parsing. The main loop moves from one '<' to the next, and at an
// element it knows it uses scan_attributes to find where the content starts and find_end_tag to
// find where it stops. Comments and raw-text elements are jumped over whole, so a script tag
// written inside them is not taken for a real one. Names passed to the matching helpers must be
// lower case, because only the HTML side is folded.
bool starts_with_ci(std::string_view s, std::size_t at, std::string_view word) {
  // The first test must come first: with `at` past the end, the unsigned subtraction would wrap to
  // a huge number.
  if (at > s.size() || s.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  }
  return true;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// After "<name", the tag name must end here for the tag to be that element.
bool tag_name_ends(std::string_view s, std::size_t at) {
  // This keeps "<scripts>" from matching "script". The end of the input also counts as an end.
  return at >= s.size() || is_space(s[at]) || s[at] == '>' || s[at] == '/';
}

// Walks the attributes of a start tag from `at`; returns the index just past '>' and whether a src
// attribute was present.
std::size_t scan_attributes(std::string_view s, std::size_t at, bool& has_src) {
  has_src = false;
  std::size_t i = at;
  while (i < s.size()) {
    while (i < s.size() && (is_space(s[i]) || s[i] == '/')) ++i;
    if (i >= s.size()) break;
    // Only a '>' outside quotes gets here, as quoted values are consumed whole below. In `<script
    // data-a="x>y">` the tag ends at the second one.
    if (s[i] == '>') return i + 1;
    std::size_t name_start = i;
    while (i < s.size() && !is_space(s[i]) && s[i] != '>' && s[i] != '/' && s[i] != '=') ++i;
    std::string name;
    for (std::size_t j = name_start; j < i; ++j) name += char(std::tolower(static_cast<unsigned char>(s[j])));
    // The whole name must match, so data-src does not count, while a bare src without a value
    // does.
    if (name == "src") has_src = true;
    while (i < s.size() && is_space(s[i])) ++i;
    if (i < s.size() && s[i] == '=') {
      ++i;
      while (i < s.size() && is_space(s[i])) ++i;
      if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
        char quote = s[i++];
        while (i < s.size() && s[i] != quote) ++i;
        if (i < s.size()) ++i;
      } else {
        while (i < s.size() && !is_space(s[i]) && s[i] != '>') ++i;
      }
    }
    if (i == name_start) ++i;  // never stall on a stray character
  }
  // The tag was never closed, so the content start is the end of the input and the body comes out
  // empty.
  return s.size();
}

// HTML parsing turns CR LF and a lone CR into LF, and NUL in script text into U+FFFD. "a\r\nb\rc"
// therefore becomes "a\nb\nc".
std::string normalise(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\0') {
      out += "\xEF\xBF\xBD";
    } else {
      out += c;
    }
  }
  return out;
}

// Returns the position of the '<' that opens the end tag, not the one after it. With no end tag it
// returns the input's length, so the content runs to the end.
std::size_t find_end_tag(std::string_view s, std::size_t from, std::string_view name) {
  for (std::size_t i = from; i + 1 < s.size(); ++i) {
    if (s[i] == '<' && s[i + 1] == '/' && starts_with_ci(s, i + 2, name) && tag_name_ends(s, i + 2 + name.size())) {
      return i;
    }
  }
  return s.size();
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
  static constexpr std::string_view raw_text[] = {"style", "textarea", "title", "xmp", "noscript"};
  std::vector<std::string> scripts;
  std::size_t i = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      ++i;
      continue;
    }
    if (html.compare(i, 4, "<!--") == 0) {
      std::size_t end = html.find("-->", i + 4);
      // An unclosed comment swallows the rest of the document.
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    // The offset 7 is the '<' plus the six letters of "script".
    if (starts_with_ci(html, i + 1, "script") && tag_name_ends(html, i + 7)) {
      bool has_src = false;
      std::size_t body = scan_attributes(html, i + 7, has_src);
      std::size_t end = find_end_tag(html, body, "script");
      // An empty inline script is still added, as an empty string.
      if (!has_src) scripts.push_back(normalise(html.substr(body, end - body)));
      // Scanning resumes on the end tag itself, which matches no start tag and is stepped over one
      // character at a time.
      i = end;
      continue;
    }
    bool skipped = false;
    for (auto name : raw_text) {
      if (starts_with_ci(html, i + 1, name) && tag_name_ends(html, i + 1 + name.size())) {
        bool ignored = false;
        std::size_t body = scan_attributes(html, i + 1 + name.size(), ignored);
        i = find_end_tag(html, body, name);
        skipped = true;
        break;
      }
    }
    if (!skipped) ++i;
  }
  return scripts;
}

}  // namespace ostmere::embed
