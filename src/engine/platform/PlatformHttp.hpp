#pragma once
#include <memory>

#include "engine/io/Http.hpp"

namespace engine {

// The platform's client (libcurl natively, fetch in the browser).
std::unique_ptr<IHttpClient> CreatePlatformHttpClient();

}  // namespace engine
