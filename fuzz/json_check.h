#pragma once

// What must hold for any input to the JSON facade, whatever its bytes: it
// is read or refused with JsonError, never anything worse, and what is read
// is written back to text that reads as the same thing. The fuzzer and the
// corpus test both run it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/framework/json.h"
#include "foundation/framework/relaxed_json.h"

namespace velnari_fuzz {

struct Item {
  int count = 0;
  std::string label;
  bool operator==(const Item&) const = default;
  static void Describe(engine::RecordDescriber<Item>& d) { d.Field("count", &Item::count).Field("label", &Item::label); }
};

enum class Kind : std::int32_t { kNone, kOne, kTwo };

/// A record with a field of every kind the facade maps.
struct Record {
  int type = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float scale = 0;
  double weight = 0;
  bool on = false;
  std::string path;
  Kind kind = Kind::kNone;
  glm::vec3 at{0};
  std::vector<int> ids;
  std::vector<Item> items;
  engine::Json extra;
  bool operator==(const Record&) const = default;
  static void Describe(engine::RecordDescriber<Record>& d) {
    d.Field("type", &Record::type)
        .Field("small", &Record::small)
        .Field("big", &Record::big)
        .Field("scale", &Record::scale)
        .Field("weight", &Record::weight)
        .Field("on", &Record::on)
        .Field("path", &Record::path)
        .Field("kind", &Record::kind)
        .Field("at", &Record::at)
        .Field("ids", &Record::ids)
        .Field("items", &Record::items)
        .Field("extra", &Record::extra);
  }
};

/// "" when the input is handled as it must be; otherwise what went wrong.
inline std::string JsonCheckFailure(std::string_view input) {
  namespace Json = Velnari::DIradi::Json;
  using Velnari::DIradi::JsonError;
  try {
    // Strict JSON passes the relaxed pass unchanged.
    if (engine::Json::accept(input, /*ignore_comments=*/true)) {
      try {
        if (Velnari::DIradi::QuoteRelaxedJson(input) != input) return "the relaxed pass changed strict JSON";
      } catch (const JsonError&) {  // too deep: refused before it becomes a tree
      }
    }
    try {
      const engine::Json tree = Json::ToObject<engine::Json>(input);
      if (Json::ToObject<engine::Json>(Json::ToJson(tree)) != tree) return "a tree changed on its way through text";
    } catch (const JsonError&) {
    }
    try {
      const Record record = Json::ToObject<Record>(input);
      if (Json::ToObject<Record>(Json::ToJson(record)) != record) return "a record changed on its way through text";
    } catch (const JsonError&) {
    }
  } catch (const std::exception& e) {
    return std::string("unexpected failure: ") + e.what();
  }
  return {};
}

}  // namespace velnari_fuzz
