// The router over the one list of entries: every listed name reaches a handler, and every error it answers
// starts with the entry's name, whichever handler found it.
#include <gtest/gtest.h>

#include <string>

#include "ostmere/result.hpp"

using namespace ostmere;

namespace {

const char* const kEntries[] = {
#define OSTMERE_ENTRY(name, handler) #name,
#include "ostmere/entries.def"
#undef OSTMERE_ENTRY
};

std::string errorOf(std::string_view entry, std::string_view request) {
  ResultReader r(answer(entry, request));
  return r.ok() ? std::string("(answered)") : r.rawText();
}

}  // namespace

TEST(Entries, EveryListedEntryIsRoutedAndNamedInItsErrors) {
  for (const char* entry : kEntries)
    for (const char* notAnObject : {"[1]", "3", "not json", ""})
      EXPECT_EQ(errorOf(entry, notAnObject), std::string(entry) + ": the request is not a JSON object") << entry;
}

TEST(Entries, HandlersErrorsCarryTheEntrysName) {
  const struct {
    const char* entry;
    const char* request;
    const char* error;
  } cases[] = {
      {"hash", "{}", "hash: texts must be a list"},
      {"format", R"({"values":1})", "format: values must be a list"},
      {"builder", R"({"op":"noSuchOp"})", "builder: unknown op \"noSuchOp\""},
      {"glyph", R"({"name":"noSuchGlyph"})", "glyph: unknown name \"noSuchGlyph\""},
      {"place", R"({"kind":"attic"})", "place: unknown kind \"attic\""},
      {"sky_glyphs", R"({"glyphs":[{"name":"noSuchGlyph"}]})", "sky_glyphs: unknown name \"noSuchGlyph\""},
      {"realm_figure", R"({"height":-1})", "realm_figure: height must be a positive number and weight a number"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.entry, c.request), c.error) << c.entry << " " << c.request;
  // A budget error names the builder's op after the entry.
  const std::string over = errorOf("builder", R"({"op":"resample","step":1e-300,"points":[[0,0],[1e6,0]]})");
  EXPECT_EQ(over.rfind("builder: resample: the drawing would need more than ", 0), 0u) << over;
}

TEST(Entries, NamesNotListedAreRefused) {
  // The hyphenated spellings the plate once used inside the engine are not entries; the module's are.
  for (const char* name : {"plate-hatch", "plate-marks", "", "ostmere_plate", "Plate"})
    EXPECT_EQ(errorOf(name, "{}"), "unknown entry point \"" + std::string(name) + "\"") << name;
}
