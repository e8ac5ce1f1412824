// The name under which a full-wave run's results are kept: a digest of
// the template's bytes and of every option that changes the model (the
// frequency, the mesh, the dual-mode feed's straight section), so that the
// same check with another dish takes no new run. Pure computation; the
// files themselves go through driver_process.h.
#pragma once

#include <string>

// 32 hexadecimal digits.
std::string cache_key(const std::string& template_bytes, const std::string& model_options);
