#pragma once

namespace platform {

// The state of the user's cloud account, as the sync screens speak of it.
enum class CloudAccountStatus { couldNotDetermine, available, restricted, noAccount, temporarilyUnavailable };

}  // namespace platform
