/*
 * Keeps the fetch function in engine-local storage and returns it by reference, so callers can
 * replace it.
 */
#include "avatar/editor/other_profile_fetch.h"

#include "engine/core/engine.h"

namespace Velnari::Characters {
namespace {

struct FetchHolder {
  OtherProfileFetch fetch;
};

}  // namespace

OtherProfileFetch& OtherProfileFetcher() { return engine::Engine::Current().Local<FetchHolder>().fetch; }

}  // namespace Velnari::Characters
