#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/glb_writer.h"
#include "model/item.h"
#include "rig/motions.h"

namespace kit {

// A motion written as clips of a file being built: a body clip over the
// bones and, per eye-shape index, an eye clip over the eye model's meshes.
// Each is rooted at the node whose Animation plays it, so its paths start
// there as on the avatar.

/// The rotation keys of the motion's bones at the nodes `boneNode` gives,
/// rooted at `root` (the node above the skeleton's "Root"), and the keys of
/// "Root"'s position when the motion drops the body.
Clip BodyClip(const Motion& motion, const std::string& name, int root,
              const std::function<int(const std::string&)>& boneNode);

/// A mesh node of an eye model and its blend shapes, in order.
struct EyeMesh {
  int node = -1;
  std::vector<std::string> shapes;
};
/// The eye meshes of an eye model item as added at `firstNode` onwards.
std::vector<EyeMesh> EyeMeshes(const Item& eyeModel, int firstNode);
/// The motion's lids for one eye-shape index as weights keys of `meshes`,
/// rooted at the eye model's node `root`; shapes that are no lid stay 0.
Clip EyeClip(const Motion& motion, const std::string& name, int eyeShapeIndex, int root,
             const std::vector<EyeMesh>& meshes);

}  // namespace kit
