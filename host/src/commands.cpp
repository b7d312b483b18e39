// A handful of plain functions registered by name; each finishes its file work before it answers.
#include "commands.hpp"

namespace ostmere::commands {
namespace {

using json = nlohmann::json;

Answer load(const json&, const scroll::Environment& env) {
  auto r = scroll::load_scroll(env);
  if (!r) return Answer::failure(r.error());
  // A load that succeeds but yields no scroll answers ok with JSON null, so the caller can tell it
  // from a failed one.
  return Answer::success(r.value() ? json(*r.value()) : json(nullptr));
}

Answer save(const json& args, const scroll::Environment& env) {
  // This must come before the lookup below: `[]` on a const json neither inserts a missing key nor
  // reports it, the behaviour is undefined.
  if (!args.is_object() || !args.contains("contents")) {
    return Answer::failure("invalid arguments for save_scroll: missing required key `contents`");
  }
  const json& contents = args["contents"];
  if (!contents.is_string()) {
    return Answer::failure("invalid arguments for save_scroll: `contents` must be a string, not " +
                           std::string(contents.type_name()));
  }
  // A returned value is the error text; an empty result means success. `get_ref` borrows the
  // string, sparing a copy of a large scroll.
  if (auto e = scroll::save_scroll(env, contents.get_ref<const std::string&>())) return Answer::failure(*e);
  return Answer::success(nullptr);
}

Answer locate(const json&, const scroll::Environment& env) {
  auto r = scroll::save_location(env);
  if (!r) return Answer::failure(r.error());
  return Answer::success(r.value());
}

struct Command {
  std::string_view name;
  Answer (*run)(const json&, const scroll::Environment&);
  // Read only by `page_may_invoke`; `run` ignores it, so callers must check page requests first.
  bool from_pages;
};

constexpr Command table[] = {
    {"save_location", locate, true},
    {"load_scroll", load, true},
    {"save_scroll", save, true},
};

}  // namespace

Answer run(std::string_view name, const nlohmann::json& args, const scroll::Environment& env) {
  for (const Command& c : table) {
    if (c.name == name) {
      // Exceptions derived from `std::exception`, such as a failed allocation, become error
      // answers instead of reaching the caller.
      try {
        return c.run(args, env);
      } catch (const std::exception& ex) {
        return Answer::failure(ex.what());
      }
    }
  }
  return Answer::failure("unknown command: " + std::string(name));
}

bool page_may_invoke(std::string_view name) {
  for (const Command& c : table) {
    if (c.name == name) return c.from_pages;
  }
  return false;
}

}  // namespace ostmere::commands
