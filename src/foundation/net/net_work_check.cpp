/*
 * Polls the application's reachability each frame and raises an engine-wide event when it changes;
 * the new status is stored before the event goes out, so a subscriber reading lastNetWorkStatus
 * sees the value it was told.
 */
#include "foundation/net/net_work_check.h"

#include "engine/core/engine.h"

namespace Velnari {
namespace {

constexpr int kNoNetwork = 0;

struct Subscribers {
  engine::Event<int> event;
};

}  // namespace

engine::Event<int>& NetWorkCheck::netWorkCheckDelegate() {
  return engine::Engine::Current().Local<Subscribers>().event;
}

void NetWorkCheck::HandleErrorLikeNoNet() { netWorkCheckDelegate().Raise(kNoNetwork); }

void NetWorkCheck::Update() {
  Network = engine::Engine::Current().application().reachability;
  if (Network == lastNetWorkStatus) return;
  lastNetWorkStatus = Network;
  netWorkCheckDelegate().Raise(Network);
}

}  // namespace Velnari
