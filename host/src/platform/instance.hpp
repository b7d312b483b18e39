// One running window per scroll folder: the first start holds a lock in the folder and listens for
// later starts, which ask it to come forward and then end.
#pragma once

#include <filesystem>
#include <string>

namespace ostmere::platform {

struct InstanceClaim {
  enum Outcome {
    first,          // this process holds the folder; `listener` takes requests to come forward
    other_running,  // another process holds it and has been asked to come forward
    unchecked,      // the folder cannot be locked (missing rights, no locks): carry on without the check
  } outcome = unchecked;
  int listener = -1;
  std::string detail;  // why the check was skipped
};

// Claims FOLDER (created if missing) for this process for the rest of its life. The lock is keyed by
// the folder, so starts with different data folders (tests in temporary folders) never meet.
InstanceClaim claim_instance(const std::filesystem::path& folder);

// Accepts every waiting request on the listener; true when at least one asked to come forward.
bool take_forward_requests(int listener);

}  // namespace ostmere::platform
