#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/item.h"
#include "rig/skeleton.h"

namespace kit {

/// One item the kit makes, and how.
struct CatalogueEntry {
  std::string name;
  Sex sex;
  std::string kind;
  std::function<Item(const Skeleton&)> build;
};

/// Every item of both sexes, the face-tracked ("bs_") twins and the base
/// parts (body, face parts), in a fixed order.
std::vector<CatalogueEntry> Catalogue();

/// The skeleton of a sex, built once.
const Skeleton& SkeletonOf(Sex sex);

/// Builds the entries on `threads` threads; the result is in entry order
/// and does not depend on the thread count.
std::vector<Item> BuildAll(const std::vector<CatalogueEntry>& entries, unsigned threads);

}  // namespace kit
