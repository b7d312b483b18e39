// The window's side of the bridge: messages handled off the window's thread, in arrival order, answers
// back on the window's thread in the same order, and every save received before the end reaching the disk.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "bridge.hpp"
#include "window_thread.hpp"

using namespace ostmere;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// One test's private directory, named after the process id and the running test so that runs side
// by side never share files. Declare it before the dispatcher: locals are destroyed in reverse
// order, so the files then outlive whatever still works on them.
struct Folder {
  fs::path root = fs::temp_directory_path() / ("ostmere-dispatch-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() {
    // Process ids come round again, so a run that died before its destructor may have left this
    // very name behind. Clearing it first means no test starts with an old scroll.
    fs::remove_all(root);
    // Only `bin` is made here. The `roam` tree is left out on purpose of no test: a save has to
    // create its own directories before `read_scroll` can find anything.
    fs::create_directories(root / "bin");
  }
  ~Folder() { fs::remove_all(root); }
  fs::path scroll() const { return root / "roam" / "Ostmere" / "save" / "scroll.json"; }
  // A missing file reads as "", the same as an empty one, so a test that cares about the
  // difference asks `fs::exists`.
  std::string read_scroll() const {
    std::ifstream in(scroll(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The scroll's environment; `before_file_work` runs on whichever thread touches the files.
  scroll::Environment env(std::function<void()> before_file_work) const {
    // The hook sits in the callback that gives the program's path, so it runs before that path is
    // known to the caller. `root` is copied into both callbacks, which therefore do not depend on
    // this object staying alive.
    return {[root = root, before_file_work] {
              before_file_work();
              return Result<fs::path>::ok(root / "bin" / "ostmere");
            },
            [root = root](const char* name) -> std::optional<std::string> {
              // Every other variable looks unset, so the real user's environment cannot steer the
              // scroll out of this folder.
              if (std::string(name) == "APPDATA") return (root / "roam").string();
              return std::nullopt;
            }};
  }
};

// Puts the sender's address on the first line and the JSON after it. `dump()` without an indent
// escapes line feeds inside strings, so the first line feed always ends the address.
std::string from_page(const json& message) { return "ostmere://app/index.html\n" + message.dump(); }

}  // namespace

TEST(Dispatch, MessagesRunInArrivalOrderOffTheWindowThreadAndAnswerInThatOrder) {
  Folder folder;
  test::WindowThread window;
  // The test's own thread plays the window's, and the callbacks below compare themselves with it.
  const auto window_thread = std::this_thread::get_id();
  std::vector<std::string> events;  // touched on the window's thread only
  std::atomic<int> file_work_on_window{0};

  bridge::Services services;
  services.scroll = folder.env([&] {
    if (std::this_thread::get_id() == window_thread) ++file_work_on_window;
  });
  services.open_url = [&](const std::string& url, std::function<void(Status)> done) {
    EXPECT_EQ(std::this_thread::get_id(), window_thread);
    events.push_back("open " + url);
    // Finishes before returning and with no error, which is why reply 8 is a success with a null
    // value and comes right after the "open" event.
    done(std::nullopt);
  };
  services.extra = [&](std::string_view cmd, const json& args, bridge::Done done) {
    EXPECT_EQ(std::this_thread::get_id(), window_thread);
    // False declines the command without calling `done`. The thread check stands above this line,
    // so it also covers commands that are offered here and declined.
    if (cmd != "test.note") return false;
    events.push_back("extra " + args.dump());
    done(commands::Answer::success(args));
    return true;
  };
  services.trace = [&](const bridge::CommandTrace& ran) {
    EXPECT_EQ(std::this_thread::get_id(), window_thread);
    // Equal times are allowed, as a quick command may begin and end on one clock reading.
    EXPECT_LE(ran.taken_up_ms, ran.done_ms);
    events.push_back("ran " + ran.cmd);
  };
  bridge::Dispatcher dispatcher(services, window.post());

  struct Case {
    json message;
    json reply;
  };
  const auto ok = [](int id, json value) { return json{{"id", id}, {"ok", true}, {"value", value}}; };
  const auto error = [](int id, std::string text) { return json{{"id", id}, {"ok", false}, {"error", text}}; };
  // Each load must see exactly the save sent just before it.
  const std::vector<Case> cases = {
      {{{"id", 1}, {"cmd", "save_scroll"}, {"args", {{"contents", "one"}}}}, ok(1, nullptr)},
      {{{"id", 2}, {"cmd", "load_scroll"}}, ok(2, "one")},
      {{{"id", 3}, {"cmd", "test.note"}, {"args", {{"n", 3}}}}, ok(3, {{"n", 3}})},
      {{{"id", 4}, {"cmd", "save_scroll"}, {"args", {{"contents", std::string(3 << 20, 'x')}}}}, ok(4, nullptr)},
      {{{"id", 5}, {"cmd", "save_scroll"}, {"args", {{"contents", "two"}}}}, ok(5, nullptr)},
      {{{"id", 6}, {"cmd", "load_scroll"}}, ok(6, "two")},
      {{{"id", 7}, {"cmd", 5}}, error(7, "malformed bridge message")},
      {{{"id", 8}, {"cmd", "opener.open_url"}, {"args", {{"url", "https://example.org/"}}}}, ok(8, nullptr)},
      {{{"id", 9}, {"cmd", "save_scroll"}, {"args", {{"contents", "three"}}}}, ok(9, nullptr)},
      {{{"id", 10}, {"cmd", "load_scroll"}}, ok(10, "three")},
      {{{"id", 11}, {"cmd", "save_location"}}, ok(11, folder.scroll().string())},
  };
  std::vector<json> replies;
  // All eleven messages go in before the window is pumped, so the order of the answers is the
  // dispatcher's doing and not the sender's pace. Save 4 is 3 << 20 = 3145728 bytes long: if saves
  // overlapped, it could land after the short save 5, and load 6 would not read "two".
  for (const Case& c : cases) {
    // The id is copied into the callback because the reply arrives after this turn of the loop is
    // over.
    dispatcher.receive(from_page(c.message), "ostmere://app/index.html", [&, id = c.message["id"]](std::string r) {
      EXPECT_EQ(std::this_thread::get_id(), window_thread);
      replies.push_back(json::parse(r));
      events.push_back("reply " + id.dump());
    });
  }
  ASSERT_TRUE(window.pump_until([&] { return replies.size() == cases.size(); }));
  // Compared by position, so a correct answer out of its turn fails too.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(replies[i], cases[i].reply) << i;
  // Only the scroll commands leave a "ran" line, each just before its reply. The extra command and
  // the opened address leave their own events instead, and the malformed message 7 leaves nothing
  // but its reply.
  const std::vector<std::string> expected = {"ran save_scroll",  "reply 1",
                                             "ran load_scroll",  "reply 2",
                                             R"(extra {"n":3})", "reply 3",
                                             "ran save_scroll",  "reply 4",
                                             "ran save_scroll",  "reply 5",
                                             "ran load_scroll",  "reply 6",
                                             "reply 7",          "open https://example.org/",
                                             "reply 8",          "ran save_scroll",
                                             "reply 9",          "ran load_scroll",
                                             "reply 10",         "ran save_location",
                                             "reply 11"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(file_work_on_window.load(), 0);
  EXPECT_EQ(folder.read_scroll(), "three");
}

TEST(Dispatch, ReceivingNeverWaitsForTheDiskAndFinishingCompletesEverySaveReceived) {
  Folder folder;
  test::WindowThread window;
  std::promise<void> opened;
  // Shared, because the hook is copied into a `std::function` and may wait more than once; after
  // the gate opens, each wait returns at once. The ten-second bound in the hook keeps a gate that
  // never opens from hanging the run.
  std::shared_future<void> gate = opened.get_future().share();
  bridge::Services services;
  // The first file work holds the worker until the gate opens: a save stuck on a slow disk.
  services.scroll = folder.env([gate] { gate.wait_for(std::chrono::seconds(10)); });
  services.extra = [](std::string_view cmd, const json&, bridge::Done done) {
    if (cmd != "test.now") return false;
    done(commands::Answer::success("now"));
    return true;
  };
  // Names the commands that may overtake the queue; without this, "test.now" would have to wait
  // behind the held save.
  services.immediate = [](std::string_view cmd) { return cmd == "test.now"; };
  bridge::Dispatcher dispatcher(services, window.post());
  std::vector<json> replies;
  auto collect = [&](std::string r) { replies.push_back(json::parse(r)); };
  const std::string large(8 << 20, 'L');

  dispatcher.receive(from_page({{"id", 1}, {"cmd", "save_scroll"}, {"args", {{"contents", "first"}}}}),
                     "ostmere://app/index.html", collect);
  dispatcher.receive(from_page({{"id", 2}, {"cmd", "save_scroll"}, {"args", {{"contents", large}}}}),
                     "ostmere://app/index.html", collect);
  // Both were taken while the disk was held: nothing is written yet and the window has nothing to wait for.
  EXPECT_FALSE(fs::exists(folder.scroll()));
  EXPECT_EQ(window.waiting(), 0u);
  // A command the window runs at once is answered while the disk is still held.
  dispatcher.receive(from_page({{"id", "now"}, {"cmd", "test.now"}}), "ostmere://app/index.html", collect);
  // Nothing has pumped the window, so this one reply was made inside `receive` itself, while both
  // saves are still unanswered.
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0], json({{"id", "now"}, {"ok", true}, {"value", "now"}}));
  // Emptied so that the answers to the two saves land at positions 0 and 1.
  replies.clear();

  // The gate must open before `finish`, which waits for the saves: the other way round it would
  // sit there until the hook's ten seconds ran out.
  opened.set_value();
  dispatcher.finish();  // as the window closes: the save under way and the one waiting both complete
  // Read before any pumping, so it is `finish` alone that saw both saves onto the disk, the large
  // one last.
  EXPECT_EQ(folder.read_scroll(), large);
  EXPECT_FALSE(fs::exists(fs::path(folder.scroll()).replace_extension(".json.tmp")));
  // The answers are delivered only once the window is pumped, even though the saves were complete
  // when `finish` returned.
  ASSERT_TRUE(window.pump_until([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies[0], json({{"id", 1}, {"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(replies[1], json({{"id", 2}, {"ok", true}, {"value", nullptr}}));

  // After the end nothing more is taken up.
  dispatcher.receive(from_page({{"id", 3}, {"cmd", "save_scroll"}, {"args", {{"contents", "late"}}}}),
                     "ostmere://app/index.html", collect);
  // Nothing signals that a message was ignored, so a wrongly accepted save gets a moment to show
  // itself. Too short a wait could hide a fault but never cause a false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(window.waiting(), 0u);
  EXPECT_EQ(folder.read_scroll(), large);
}

TEST(Dispatch, AMessageSentInPiecesIsAnsweredAsOne) {
  Folder folder;
  test::WindowThread window;
  bridge::Services services;
  services.scroll = folder.env([] {});
  bridge::Dispatcher dispatcher(services, window.post());
  std::string contents;
  // One-byte and three-byte characters take turns: 100000 pairs of 4 bytes, 400000 bytes in all.
  for (int i = 0; i < 200000; ++i) contents += i % 2 ? "\u2713" : "a";
  const std::string envelope = from_page({{"id", "big"}, {"cmd", "save_scroll"}, {"args", {{"contents", contents}}}});
  // Cut anywhere, even inside a character: the pieces are bytes joined in order.
  std::vector<std::string> replies;
  std::size_t at = 0, pieces = 0;
  // Builds a piece's first line: the mark, a fixed name shared by the pieces, the index, then
  // "more" or "end". Piece 0 begins with the mark and "page.1 0 more".
  auto head = [](std::size_t index, bool last) {
    return std::string(1, bridge::piece_mark) + "page.1 " + std::to_string(index) + (last ? " end\n" : " more\n");
  };
  // 70001 is one more than a multiple of 4, so each cut falls one byte further along the 4-byte
  // pair and some split a character. With a little over 400000 bytes, five pieces go out here and
  // the rest follows as the last; the strict `<` leaves that one at least a byte.
  for (std::size_t step = 70001; at + step < envelope.size(); at += step, ++pieces) {
    dispatcher.receive(head(pieces, false) + envelope.substr(at, step), "ostmere://app/index.html",
                       [&](std::string r) { replies.push_back(r); });
    // `pieces` goes up only after the body, hence the + 1. The empty reply merely acknowledges the
    // piece.
    ASSERT_EQ(replies.size(), pieces + 1) << "a piece is answered at once";
    EXPECT_EQ(replies.back(), "");
  }
  ASSERT_GT(pieces, 2u);
  dispatcher.receive(head(pieces, true) + envelope.substr(at), "ostmere://app/index.html",
                     [&](std::string r) { replies.push_back(r); });
  // `pieces` now counts the earlier ones, so five acknowledgements and the real answer make six
  // replies. The answer goes to the callback given with the last piece.
  ASSERT_TRUE(window.pump_until([&] { return replies.size() == pieces + 1; }));
  EXPECT_EQ(json::parse(replies.back()), json({{"id", "big"}, {"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(folder.read_scroll(), contents);

  // The next message stands alone again.
  dispatcher.receive(from_page({{"id", 2}, {"cmd", "load_scroll"}}), "ostmere://app/index.html",
                     [&](std::string r) { replies.push_back(r); });
  ASSERT_TRUE(window.pump_until([&] { return replies.size() == pieces + 2; }));
  EXPECT_EQ(json::parse(replies.back()), json({{"id", 2}, {"ok", true}, {"value", contents}}));
}
