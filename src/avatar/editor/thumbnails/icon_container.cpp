/*
 * Gives the cell grids of every type their shared parts: a quitting flag held by the running
 * engine, the test that tells label IDs from thumbnail IDs, the log calls, and a loader that
 * serves one waiting cell per call. A grid calls the loader from its frame update while its queue
 * holds cells, so requests go out in queue order.
 */
#include "avatar/editor/thumbnails/icon_container.h"

#include <string_view>

#include "avatar/editor/thumbnails/thumbnail_texts.h"
#include "foundation/framework/log.h"
#include "foundation/resources/item_records.h"
#include "foundation/resources/resource_facade.h"

namespace Velnari::Characters::IconGrid {
namespace {

namespace T = ThumbnailText;

struct GridState {
  bool quitting = false;
};

}  // namespace

bool& quitting() { return engine::Engine::Current().Local<GridState>().quitting; }

bool IsLabelID(const std::string& id) { return std::string_view(id).starts_with(Resources::ThumbnailLabelAsset::PREFIX); }

void LoadNext(IconQueue& queue) {
  while (!queue.empty()) {
    engine::Ref<Icon> next = queue.front();
    // Popped before the load is tried, so this call never asks twice for a thumbnail that fails.
    queue.pop_front();
    Icon* cell = next.get();
    // Dead cells cost no frame: with two of them ahead of a live one, a single call drops both and
    // loads the third.
    if (!cell) continue;  // destroyed while it waited
    auto task = Resources::ResourceManager::instance().LoadThumbnail(cell->iconAssetID);
    if (!task) {
      DIradi::Log::Error(T::kCreateLoadTaskFailed, cell->iconAssetID);
    } else if (task->success) {
      cell->OnLoaded(task, true);
    } else if (task->processing) {
      // The bundle still opens: the cell hears when it does.
      task->onLoadComplete.Add([next](const std::shared_ptr<Icon::LoadTask>& sender,
                                      bool success) { if (Icon* c = next.get()) c->OnLoaded(sender, success); },
                               engine::Ref<engine::Tracked>(cell));
    } else {
      DIradi::Log::Error(T::kLoadAssetFailed, cell->iconAssetID);
    }
    return;
  }
}

void LogNoToggleTemplate() { DIradi::Log::Error(T::kNoToggleTemplate); }
void LogNoToggleGroup() { DIradi::Log::Error(T::kNoToggleGroup); }
void LogNoIconTemplate(const std::string& id) { DIradi::Log::Error(T::kNoIconTemplate, id); }

}  // namespace Velnari::Characters::IconGrid
