// The scroll file commands in a temporary folder, with the executable path and environment passed in.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "commands.hpp"
#include "platform/files.hpp"
#include "scroll_file.hpp"

namespace fs = std::filesystem;
using namespace ostmere;

namespace {

// Exercises loading, saving and locating the scroll file on a real filesystem, in a new temporary
// folder for each test. A test fills vars, lays out files under root, then passes env() to the
// scroll functions or to commands::run and compares the returned values, the error texts and the
// bytes on disk. The executable path and the variables come from exe and vars, so the process's
// own environment plays no part in where the file goes. Loading and locating give a Result, while
// saving gives an optional error text in which nullopt means success.
class ScrollFile : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/ostmere-scroll-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "bin");
    // No file is created at this path. Only its parent folder exists, because that is where
    // portable.txt is looked for.
    exe = root / "bin" / "ostmere";
  }
  // remove_all deletes symbolic links without following them, so links to /dev/zero or other
  // outside targets can be left in root.
  void TearDown() override { fs::remove_all(root); }

  // The lambdas capture this and read exe and vars when they are called, so an Environment made
  // earlier sees later changes to vars. It must not outlive the fixture.
  scroll::Environment env() {
    return {[this] { return Result<fs::path>::ok(exe); },
            [this](const char* name) -> std::optional<std::string> {
              // find is used rather than operator[] so that a lookup never inserts. That keeps the
              // map unmodified while two threads save at once, and keeps an unset variable
              // (nullopt) distinct from one set to "".
              auto it = vars.find(name);
              return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
            }};
  }
  static void write(const fs::path& p, const std::string& bytes) {
    // The parent folders are made first because ofstream creates only the file itself. The unnamed
    // stream closes at the end of its statement, so the bytes are in place before the caller goes
    // on.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // A missing file reads as "" just as an empty one does, so a test that must tell them apart also
  // checks fs::exists.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path root, exe;
  std::map<std::string, std::string> vars;
};

}  // namespace

// The order of precedence is portable.txt beside the executable, then APPDATA, XDG_DATA_HOME and
// HOME. Several cases also set a source of lower rank, so a wrong order gives a wrong path and not
// merely a missing one.
TEST_F(ScrollFile, LocationFollowsMarkerThenDataFolders) {
  struct Case {
    const char* name;
    std::function<void(ScrollFile&)> setup;
    std::string expected;  // relative to root, or an error text starting with '!'
  };
  const Case cases[] = {
      {"APPDATA",
       [](ScrollFile& t) {
         t.vars = {{"APPDATA", (t.root / "roam").string()}, {"XDG_DATA_HOME", "/x"}};
       },
       "roam/Ostmere/save/scroll.json"},
      {"XDG_DATA_HOME without APPDATA",
       [](ScrollFile& t) {
         t.vars = {{"XDG_DATA_HOME", (t.root / "xdg").string()}, {"HOME", "/h"}};
       },
       "xdg/Ostmere/save/scroll.json"},
      {"empty APPDATA is skipped",
       [](ScrollFile& t) {
         t.vars = {{"APPDATA", ""}, {"XDG_DATA_HOME", (t.root / "xdg").string()}};
       },
       "xdg/Ostmere/save/scroll.json"},
      {"relative XDG_DATA_HOME is ignored",
       [](ScrollFile& t) {
         // The relative value is passed over, and HOME is used with .local/share added below it.
         t.vars = {{"XDG_DATA_HOME", "rel"}, {"HOME", (t.root / "home").string()}};
       },
       "home/.local/share/Ostmere/save/scroll.json"},
      {"HOME only",
       [](ScrollFile& t) {
         t.vars = {{"HOME", (t.root / "home").string()}};
       },
       "home/.local/share/Ostmere/save/scroll.json"},
      {"nothing set", [](ScrollFile& t) { t.vars = {}; }, "!APPDATA is not set"},
      {"marker file",
       [](ScrollFile& t) {
         // APPDATA is set as well, to show that the marker wins. In portable mode the save folder
         // sits directly beside the executable, without an Ostmere level.
         write(t.root / "bin/portable.txt", "");
         t.vars = {{"APPDATA", "/r"}};
       },
       "bin/save/scroll.json"},
      {"marker folder",
       [](ScrollFile& t) {
         // The marker is tested for existence and not for being a regular file, so a folder of
         // that name also turns portable mode on.
         fs::create_directories(t.root / "bin/portable.txt");
         t.vars = {};
       },
       "bin/save/scroll.json"},
      {"marker link to a file",
       [](ScrollFile& t) {
         write(t.root / "elsewhere", "");
         fs::create_symlink(t.root / "elsewhere", t.root / "bin/portable.txt");
         t.vars = {};
       },
       "bin/save/scroll.json"},
      {"dangling marker link counts as absent",
       [](ScrollFile& t) {
         // The check follows the link. Its target does not exist, so the search goes on to
         // APPDATA.
         fs::create_symlink(t.root / "missing", t.root / "bin/portable.txt");
         t.vars = {{"APPDATA", (t.root / "roam").string()}};
       },
       "roam/Ostmere/save/scroll.json"},
  };
  for (const auto& c : cases) {
    // The bin folder is rebuilt for each case, since a portable.txt left by one case would decide
    // the location in the next. The variables need no reset because each setup assigns the whole
    // map.
    fs::remove_all(root / "bin");
    fs::create_directories(root / "bin");
    c.setup(*this);
    auto p = scroll::scroll_path(env());
    // The leading '!' marks an expected error and is cut off before comparing: "!APPDATA is not
    // set" is matched against "APPDATA is not set".
    if (c.expected[0] == '!') {
      ASSERT_FALSE(p) << c.name;
      EXPECT_EQ(p.error(), c.expected.substr(1)) << c.name;
    } else {
      ASSERT_TRUE(p) << c.name << ": " << p.error();
      EXPECT_EQ(p.value(), root / c.expected) << c.name;
    }
  }
}

// APPDATA is usable here, yet each call fails: the executable's folder is needed to look for the
// marker before any variable counts. The lookup's own error text is passed on unchanged.
TEST_F(ScrollFile, ExecutablePathFailures) {
  vars = {{"APPDATA", "/r"}};
  auto e = env();
  e.executable_path = [] { return Result<fs::path>::fail("No such file or directory (os error 2)"); };
  EXPECT_EQ(scroll::load_scroll(e).error(), "No such file or directory (os error 2)");
  // A bare file name has an empty parent_path, so there is no folder in which to look for the
  // marker.
  e.executable_path = [] { return Result<fs::path>::ok(fs::path("ostmere")); };
  EXPECT_EQ(scroll::save_scroll(e, "x").value_or(""), "executable has no parent directory");
  EXPECT_EQ(scroll::save_location(e).error(), "executable has no parent directory");
}

// Three outcomes must stay distinct: nothing saved yet is a successful load holding no text, a
// saved empty text is a successful load holding "", and a failure is an error.
TEST_F(ScrollFile, NullBeforeSaveThenExactTextIncludingEmpty) {
  vars = {{"XDG_DATA_HOME", (root / "data").string()}};
  auto first = scroll::load_scroll(env());
  ASSERT_TRUE(first);
  EXPECT_FALSE(first.value().has_value());
  EXPECT_FALSE(fs::exists(root / "data"));  // loading creates nothing

  ASSERT_EQ(scroll::save_scroll(env(), ""), std::nullopt);
  auto empty = scroll::load_scroll(env());
  ASSERT_TRUE(empty && empty.value());
  EXPECT_EQ(*empty.value(), "");

  // The escaped bytes form one three-byte UTF-8 character, so a change of encoding on the way to
  // disk or back would show in the comparisons.
  const std::string text = "{\"version\":6,\"n\":\"\xE2\x9C\x93\"}";
  ASSERT_EQ(scroll::save_scroll(env(), text), std::nullopt);
  fs::path file = root / "data/Ostmere/save/scroll.json";
  EXPECT_EQ(read(file), text);  // no BOM, no newline added
  EXPECT_EQ(*scroll::load_scroll(env()).value(), text);
  EXPECT_FALSE(fs::exists(root / "data/Ostmere/save/scroll.json.tmp"));
  EXPECT_EQ(scroll::save_location(env()).value(), file.string());
}

TEST_F(ScrollFile, PortableModeAndBack) {
  vars = {{"APPDATA", (root / "roam").string()}};
  // The marker's content has no effect; only its presence counts.
  write(root / "bin/portable.txt", "ignored");
  ASSERT_EQ(scroll::save_scroll(env(), "portable"), std::nullopt);
  EXPECT_EQ(read(root / "bin/save/scroll.json"), "portable");
  EXPECT_EQ(scroll::save_location(env()).value(), (root / "bin/save/scroll.json").string());
  fs::remove(root / "bin/portable.txt");
  // With the marker gone the location is the APPDATA folder again, where nothing was saved. The
  // portable save is neither moved nor used as a fallback.
  EXPECT_FALSE(scroll::load_scroll(env()).value().has_value());
}

TEST_F(ScrollFile, InvalidUtf8IsAnErrorAndStaysOnDisk) {
  vars = {{"APPDATA", root.string()}};
  fs::path file = root / "Ostmere/save/scroll.json";
  // Each string breaks UTF-8 in a different way: a byte that never occurs in it, an overlong form
  // of NUL, an encoded surrogate (U+D800), a code point just past the maximum (U+110000), and a
  // three-byte sequence cut off after two bytes.
  for (std::string bad : {std::string("\xFF"), std::string("ab\xC0\x80"), std::string("\xED\xA0\x80"),
                          std::string("\xF4\x90\x80\x80"), std::string("trunc\xE2\x9C")}) {
    write(file, bad);
    auto r = scroll::load_scroll(env());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "stream did not contain valid UTF-8");
    EXPECT_EQ(read(file), bad);
  }
}

TEST_F(ScrollFile, LeftOverTemporaryIsTruncatedAndReused) {
  vars = {{"APPDATA", root.string()}};
  // The leftover is much longer than the new text. If its old length survived, the saved file
  // would hold "short" followed by 4091 x characters.
  write(root / "Ostmere/save/scroll.json.tmp", std::string(4096, 'x'));
  ASSERT_EQ(scroll::save_scroll(env(), "short"), std::nullopt);
  EXPECT_EQ(read(root / "Ostmere/save/scroll.json"), "short");
  EXPECT_FALSE(fs::exists(root / "Ostmere/save/scroll.json.tmp"));
}

TEST_F(ScrollFile, FailedSavesLeaveTheOldFile) {
  vars = {{"APPDATA", root.string()}};
  fs::path file = root / "Ostmere/save/scroll.json";
  ASSERT_EQ(scroll::save_scroll(env(), "old"), std::nullopt);

  // The temporary name is taken by a folder: the write fails, the scroll stays.
  fs::create_directories(root / "Ostmere/save/scroll.json.tmp");
  auto e = scroll::save_scroll(env(), "new");
  ASSERT_TRUE(e);
  EXPECT_EQ(*e, "Is a directory (os error 21)");
  // The new text goes to the temporary name first, so a failure there happens before scroll.json
  // is touched.
  EXPECT_EQ(read(file), "old");
  // The blocking folder is cleared so that the next save can fail only for its own reason.
  fs::remove(root / "Ostmere/save/scroll.json.tmp");

  // The folder cannot be created because a file is in the way.
  vars = {{"APPDATA", (root / "Ostmere/save/scroll.json").string()}};
  EXPECT_EQ(scroll::save_scroll(env(), "new").value_or(""), "Not a directory (os error 20)");
  EXPECT_EQ(read(file), "old");
}

// The two directions report a folder differently: a load passes on the system's error, while a
// save refuses with a text of its own before making a temporary file.
TEST_F(ScrollFile, ScrollFileThatIsAFolder) {
  vars = {{"APPDATA", root.string()}};
  fs::path file = root / "Ostmere/save/scroll.json";
  fs::create_directories(file);
  EXPECT_EQ(scroll::load_scroll(env()).error(), "Is a directory (os error 21)");
  EXPECT_EQ(scroll::save_scroll(env(), "x").value_or(""),
            "refused to save: " + file.string() + " is a folder, and only a regular file is ever replaced");
  EXPECT_TRUE(fs::is_directory(file));
  // symlink_status does not follow links, so even a dangling link at the temporary name would be
  // noticed here.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "Ostmere/save/scroll.json.tmp")));
}

// What a link named scroll.json may point at, made in the test's own folder: a save must refuse each of
// them before touching anything, and leave it what it was.
TEST_F(ScrollFile, ASaveThroughALinkReplacesNothingButARegularFile) {
  vars = {{"APPDATA", root.string()}};
  fs::path file = root / "Ostmere/save/scroll.json";
  fs::create_directories(file.parent_path());
  fs::path scratch = root / "scratch";
  fs::create_directories(scratch);
  // kind is the wording expected in the refusal. make reports whether it created the node, and is
  // used both for the link's target and for scroll.json itself.
  struct Case {
    const char* name;
    const char* kind;
    std::function<bool(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"fifo", "a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
      // The same numbers as the null device, but a node of the test's own: never the machine's /dev entry.
      {"null-device", "a character device",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
      {"socket", "a socket",
       [](const fs::path& p) {
         int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
         bool made = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
         // Closing the descriptor leaves the socket's node in the folder, and the node is all the
         // test needs.
         if (s >= 0) ::close(s);
         return made;
       }},
      {"folder", "a folder", [](const fs::path& p) { return fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = scratch / c.name;
    if (!c.make(target)) {
      // mknod needs root (or CAP_MKNOD); say so rather than pass quietly.
      ADD_FAILURE() << "could not make the " << c.name << " (run as root): " << std::strerror(errno);
      continue;
    }
    // lstat records the node's type and permissions, device number and inode. A new inode after
    // the save would reveal a replacement even by a node of the same kind.
    struct stat before;
    ASSERT_EQ(::lstat(target.c_str(), &before), 0);
    // Each kind is tried twice, first behind a link named scroll.json and then as scroll.json
    // itself.
    for (bool linked : {true, false}) {
      // On the second pass this removes the link from the first and leaves its target alone. When
      // nothing is there, remove just returns false.
      fs::remove(file);
      if (linked) {
        fs::create_symlink(target, file);
      } else if (!c.make(file)) {
        continue;  // a socket path too long for its address, say: the linked case has shown it
      }
      // Through a link the refusal names the resolved target, for example scratch/fifo, and not
      // the link.
      const fs::path named = linked ? target : file;
      EXPECT_EQ(scroll::save_scroll(env(), "{\"version\":6}").value_or(""),
                "refused to save: " + named.string() + " is " + c.kind + ", and only a regular file is ever replaced");
      struct stat after;
      ASSERT_EQ(::lstat(target.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(fs::is_symlink(file), linked);
      // Nothing was made beside it either.
      fs::path temporary = named;
      // replace_extension swaps the existing extension, so scroll.json gives scroll.json.tmp,
      // while fifo, which has none, gives fifo.json.tmp.
      temporary.replace_extension(".json.tmp");
      EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
      if (!linked) fs::remove_all(file);
    }
  }
  // A link to a regular file, or to nothing yet, still takes the save.
  fs::remove(file);
  // The link dangles at first. The first save creates its target and the second replaces what is
  // by then a regular file.
  fs::create_symlink(scratch / "absent.json", file);
  EXPECT_EQ(scroll::save_scroll(env(), "made"), std::nullopt);
  EXPECT_EQ(read(scratch / "absent.json"), "made");
  EXPECT_EQ(scroll::save_scroll(env(), "replaced"), std::nullopt);
  EXPECT_EQ(read(scratch / "absent.json"), "replaced");
}

// A rename cannot move a file from one filesystem to another, so a target on a different device
// than the given folder is refused.
TEST_F(ScrollFile, ATargetOnAnotherFilesystemIsNotReplaceable) {
  struct stat tmp, shm;
  // The test means something only if the two folders have different device numbers. The order
  // matters too: st_dev is read only after both stat calls have succeeded.
  if (::stat(root.c_str(), &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev) {
    GTEST_SKIP() << "needs /dev/shm on a filesystem of its own";
  }
  write(root / "here.json", "x");
  EXPECT_EQ(platform::replaceable(root / "here.json", root), std::nullopt);
  EXPECT_EQ(platform::replaceable(root / "here.json", "/dev/shm").value_or(""),
            "refused to save: " + (root / "here.json").string() + " is on another filesystem than /dev/shm");
  // A target that does not exist yet is accepted even with the other folder, since there is no
  // file whose device could differ.
  EXPECT_EQ(platform::replaceable(root / "absent.json", "/dev/shm"), std::nullopt);
}

// A file that could not be loaded is kept under a name of its own before the first save replaces it,
// said once; later saves replace as ever. A file that loads, or none at all, is never copied.
TEST_F(ScrollFile, AnUnreadableFileIsKeptBesideItselfBeforeTheFirstSave) {
  // kept stands for two expectations at once: the load fails, and exactly one copy and one note
  // result. reason is the load error that the note must quote.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string reason;
    bool kept;
  };
  const std::string limit = std::to_string(scroll::max_scroll_bytes);
  const std::vector<Case> cases = {
      {"invalid UTF-8", [](const fs::path& p) { write(p, "{\"version\":6,\"note\":\"\xFF\"}"); },
       "stream did not contain valid UTF-8", true},
      {"too large",
       [](const fs::path& p) {
         write(p, "");
         // Growing an empty file to one byte over the limit avoids building that much text in
         // memory.
         fs::resize_file(p, scroll::max_scroll_bytes + 1);
       },
       "the scroll file is larger than " + limit + " bytes", true},
      {"readable", [](const fs::path& p) { write(p, "{\"version\":6}"); }, "", false},
      {"absent", [](const fs::path&) {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a data folder of its own, so copies kept in one are not counted in another.
    vars = {{"APPDATA", (root / c.name).string()}};
    fs::path file = root / c.name / "Ostmere/save/scroll.json";
    fs::create_directories(file.parent_path());
    c.make(file);
    const auto size = fs::exists(file) ? fs::file_size(file) : 0;
    // Only small files are read back for a byte comparison. For the oversized one original stays
    // empty and the size alone is compared.
    const std::string original = size < 4096 && fs::exists(file) ? read(file) : "";
    std::vector<std::string> notes;
    scroll::Environment e = env();
    e.note = [&notes](const std::string& line) { notes.push_back(line); };
    EXPECT_EQ(bool(scroll::load_scroll(e)), !c.kept);
    // Two saves follow the load. If the second also made a copy or a note, the counts below would
    // be 2 instead of 1.
    for (const char* text : {"first", "second"}) ASSERT_EQ(scroll::save_scroll(e, text), std::nullopt);
    EXPECT_EQ(read(file), "second");
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      // rfind with position 0 can match only at the start, so this is a prefix test. Whatever
      // follows the dash is left open.
      if (entry.path().filename().string().rfind("scroll.json.unreadable-", 0) == 0) kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
    ASSERT_EQ(notes.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_EQ(fs::file_size(kept[0]), size);
    if (!original.empty()) EXPECT_EQ(read(kept[0]), original);
    EXPECT_EQ(notes[0], "ostmere: " + file.string() + " could not be read (" + c.reason + "); kept it as " +
                            kept[0].string() + " before saving over it");
  }
}

TEST_F(ScrollFile, LocationShowsUndecodableBytesAsReplacementCharacters) {
  // The byte FF is allowed in a Linux file name but is not valid UTF-8, so the location shows
  // U+FFFD (EF BF BD) in its place. The shown text therefore differs from the real path. The
  // letter after the escape must not be a hex digit, or it would become part of it.
  vars = {{"APPDATA", (root / "r\xFFq").string()}};
  auto where = scroll::save_location(env());
  ASSERT_TRUE(where);
  EXPECT_EQ(where.value(), (root / "r\xEF\xBF\xBDq/Ostmere/save/scroll.json").string());
}

TEST_F(ScrollFile, CommandArgumentsAreCheckedBeforeAnythingIsTouched) {
  vars = {{"APPDATA", root.string()}};
  using nlohmann::json;
  // The list covers a missing key, values of the wrong type and arguments that are not an object
  // at all. For each one the error has to mention contents.
  for (const json& args : {json::object(), json{{"contents", 5}}, json{{"contents", nullptr}},
                           json{{"contents", json::array()}}, json("text"), json(nullptr)}) {
    auto a = commands::run("save_scroll", args, env());
    EXPECT_FALSE(a.ok) << args.dump();
    EXPECT_NE(a.error.find("contents"), std::string::npos) << a.error;
  }
  // Not even the data folder may exist after the rejected calls, which shows that the arguments
  // are checked before any path is created.
  EXPECT_FALSE(fs::exists(root / "Ostmere"));
  EXPECT_EQ(commands::run("nope", json::object(), env()).error, "unknown command: nope");

  auto saved = commands::run("save_scroll", {{"contents", "abc"}}, env());
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_TRUE(saved.value.is_null());
  EXPECT_EQ(commands::run("load_scroll", json::object(), env()).value, "abc");
  EXPECT_EQ(commands::run("save_location", json::object(), env()).value, (root / "Ostmere/save/scroll.json").string());
}

TEST_F(ScrollFile, FiftyMegabytesRoundTrip) {
  vars = {{"APPDATA", root.string()}};
  std::string big(50 * 1024 * 1024, 'a');
  // One differing byte away from the start makes a shifted or reordered block visible, which a run
  // of equal letters would hide. The successful save also requires max_scroll_bytes to be at least
  // 52428800.
  big[12345] = 'b';
  ASSERT_EQ(scroll::save_scroll(env(), big), std::nullopt);
  auto back = scroll::load_scroll(env());
  ASSERT_TRUE(back && back.value());
  EXPECT_EQ(*back.value(), big);
}

TEST_F(ScrollFile, LoadRefusesWhatIsNotARegularFileWithoutWaiting) {
  vars = {{"APPDATA", root.string()}};
  fs::path file = root / "Ostmere/save/scroll.json";
  fs::create_directories(file.parent_path());
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, so the load runs on a thread of its
  // own and the test can time out. Without launch::async it might be deferred, and would then
  // never be ready within the wait.
  auto load = std::async(std::launch::async, [this] { return scroll::load_scroll(env()); });
  if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Release the blocked open so the test can end, then fail.
    int w = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
    // Opening and closing the write end lets a waiting reader go on. This has to come before FAIL
    // returns, because the destructor of a future from std::async waits for its thread.
    if (w >= 0) ::close(w);
    FAIL() << "load_scroll blocked on a FIFO";
  }
  EXPECT_EQ(load.get().error(), "the scroll file is not a regular file");
  fs::remove(file);
  // The load must judge what the link points at. Read as ordinary files, /dev/zero would never end
  // and /dev/null would pass for an empty scroll.
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    fs::create_symlink(device, file);
    EXPECT_EQ(scroll::load_scroll(env()).error(), "the scroll file is not a regular file") << device;
    fs::remove(file);
  }
}

TEST_F(ScrollFile, LoadAndSaveStopAtTheSizeLimitWithAClearError) {
  vars = {{"APPDATA", root.string()}};
  fs::path file = root / "Ostmere/save/scroll.json";
  write(file, "");
  fs::resize_file(file, scroll::max_scroll_bytes + 1);
  const std::string limit = std::to_string(scroll::max_scroll_bytes) + " bytes";
  EXPECT_EQ(scroll::load_scroll(env()).error(), "the scroll file is larger than " + limit);
  EXPECT_EQ(scroll::save_scroll(env(), std::string(scroll::max_scroll_bytes + 1, 'a')).value_or(""),
            "the scroll text is larger than " + limit);
  // The refused save must leave the oversized file as it was, neither cut short nor replaced.
  EXPECT_EQ(fs::file_size(file), scroll::max_scroll_bytes + 1);
}

TEST_F(ScrollFile, ALinkAtTheTemporaryNameIsRemovedNotFollowed) {
  vars = {{"APPDATA", root.string()}};
  write(root / "victim.txt", "keep me");
  fs::create_directories(root / "Ostmere/save");
  // If the save wrote through this link, victim.txt would hold "scroll"; and if the link were then
  // renamed into place, scroll.json would itself become a link. The checks below cover both.
  fs::create_symlink(root / "victim.txt", root / "Ostmere/save/scroll.json.tmp");
  ASSERT_EQ(scroll::save_scroll(env(), "scroll"), std::nullopt);
  EXPECT_EQ(read(root / "victim.txt"), "keep me");
  EXPECT_EQ(read(root / "Ostmere/save/scroll.json"), "scroll");
  EXPECT_FALSE(fs::is_symlink(root / "Ostmere/save/scroll.json"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "Ostmere/save/scroll.json.tmp")));
}

TEST_F(ScrollFile, ALinkedScrollFileKeepsItsLinkAndItsTargetTakesTheSaves) {
  vars = {{"APPDATA", root.string()}};
  fs::create_directories(root / "synced/deeper");
  fs::create_directories(root / "Ostmere/save");
  // A chain: scroll.json -> ../../synced/hop (relative) -> deeper/progress.json (relative to synced/).
  fs::create_symlink("../../synced/hop", root / "Ostmere/save/scroll.json");
  fs::create_symlink("deeper/progress.json", root / "synced/hop");
  // The first pass creates progress.json at the end of the chain and the second replaces it. Both
  // links must survive each time, and a load must follow the same chain.
  for (const char* text : {"first", "second"}) {
    ASSERT_EQ(scroll::save_scroll(env(), text), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(root / "Ostmere/save/scroll.json"));
    EXPECT_TRUE(fs::is_symlink(root / "synced/hop"));
    EXPECT_EQ(read(root / "synced/deeper/progress.json"), text);
    EXPECT_EQ(scroll::load_scroll(env()).value().value_or(""), text);
  }
  // No temporary file may remain, either beside the final target or beside the first link.
  EXPECT_FALSE(fs::exists(root / "synced/deeper/progress.json.tmp"));
  EXPECT_FALSE(fs::exists(root / "Ostmere/save/scroll.json.tmp"));
}

TEST_F(ScrollFile, TwoWritersAtOnceNeverFailNorMix) {
  vars = {{"APPDATA", root.string()}};
  std::atomic<int> failures{0};
  auto writer = [&](char mark) {
    // Each writer repeats a single letter, so a file mixed from two saves would contain both
    // letters and match neither expected text. Either writer may be last, so both results are
    // accepted.
    const std::string text(3000, mark);
    for (int i = 0; i < 150; ++i)
      if (scroll::save_scroll(env(), text)) ++failures;
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0);
  const std::string last = read(root / "Ostmere/save/scroll.json");
  EXPECT_TRUE(last == std::string(3000, 'a') || last == std::string(3000, 'b'));
}

// A save refuses a character device before writing to it, so this case is reached by calling
// write_file_durably directly.
TEST(DurableWrite, StorageThatCannotBeFlushedStillTakesTheWrite) {
  // fsync on a character device fails with EINVAL, as it does on filesystems without a flush; the write
  // itself succeeded, so it must not be reported as a failed save.
  EXPECT_EQ(platform::write_file_durably("/dev/null", "scroll"), std::nullopt);
  // A real failure is still reported.
  EXPECT_EQ(platform::write_file_durably("/nonexistent-ostmere-test/scroll.json.tmp", "x").value_or(""),
            "No such file or directory (os error 2)");
}
