#pragma once

namespace engine::platform {

// The memory this process holds resident now, in MB; 0 where the system does not say.
double ResidentMegabytes();
// Gives the memory the C allocator holds freed back to the system (nothing where it cannot);
// the first call also keeps it from holding large freed blocks between calls.
void ReturnFreedMemory();

}  // namespace engine::platform
