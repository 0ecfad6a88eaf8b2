/*
 * Requests the shell's current scene when the loading scene starts and turns an image each frame
 * while waiting. SceneLoader only passes scene names on to Home.
 */
#include "foundation/shell/async_loading_scene.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "foundation/shell/home.h"

namespace Velnari {

void asyncLoadingScene::Start() {
  engine::Engine::Current().scenes().LoadScene(Home::instance().currentScene);
}

void asyncLoadingScene::Update() {
  if (engine::Object* image = LoaddingImage.get()) {
    // Scaling by the frame time keeps the speed independent of the frame rate: -10 rad/s over 1/60
    // s is about -9.5 degrees.
    const double degrees = glm::degrees(kSpinRadiansPerSecond * engine::DeltaTime());
    image->transform().Rotate({0, 0, degrees});
  }
}

engine::Routine asyncLoadingScene::LoadInSteps(std::string sceneName) {
  op = engine::Engine::Current().scenes().LoadSceneAsync(sceneName);
  if (!op) co_return;
  // Set before the loop, so the scene cannot activate until the branch below allows it.
  op->allowSceneActivation = false;
  while (!op->isDone()) {
    displayProgress = static_cast<int>(op->progress() * 100);
    loadText = std::to_string(displayProgress) + kLoadingSuffix;
    if (op->progress() >= engine::SceneManager::kActivationHold) {
      displayProgress = 100;
      loadText = std::to_string(displayProgress) + kLoadingSuffix;
      op->allowSceneActivation = true;
    }
    co_await engine::NextFrame{};
  }
}

void SceneLoader::LoadScene(const std::string& sceneName) { Home::instance().LoadScene(sceneName); }

}  // namespace Velnari
