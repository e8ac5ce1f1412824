#include "fullwave/result_cache.h"

#include <cstdint>
#include <cstdio>

namespace {

// FNV-1a over 64 bits, twice with different offsets: a name, not a seal.
std::uint64_t fnv1a(const std::string& text, std::uint64_t hash)
{
    for (unsigned char ch : text) {
        hash ^= ch;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::string cache_key(const std::string& template_bytes, const std::string& model_options)
{
    // The version of the model and of the results' format comes first:
    // a change to either makes every earlier result a stranger.
    std::string all = "quelmir simulate model 1\n" + model_options + "\n" + template_bytes;
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(all, 0xcbf29ce484222325ULL)),
                  static_cast<unsigned long long>(fnv1a(all, 0x84222325cbf29ce4ULL)));
    return text;
}
