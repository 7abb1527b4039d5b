#pragma once
// Shared static functions every subsystem calls: scene tests, text comparison, geometry for the
// top-down world, positions on a room's grid, uniform picks and shuffles, and small searches on
// scene objects. What needs a subsystem above lives in that subsystem's own Utils, each one
// extending the one below it: Combat::Utils, Abilities::Utils, Dungeon::Utils. What needs the
// settings, the pools or the resource set lives in those rooms: setting_queries.h,
// pool_manager.h, resource_lookups.h.
//
// Uniform picks and shuffles use the shared generator (engine SharedRandom, seeded once from the
// operating system); every other draw here uses the engine's global source.
#include "foundation/shared/grid.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/flow/routine.h"
#include "engine/flow/tween.h"
#include "engine/render/sprite.h"
#include "foundation/shared/face_direction.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/spin_settings.h"
#include "foundation/shared/rarity.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Duskreach::Player {
class Character;
}
namespace Duskreach::Engine {
class CanvasGroup;
}
namespace Duskreach::Combat {
enum class ReactionType;
enum class ConditionType;
enum class DamageType;
enum class ElementType;
enum class Stats;
class Element;
class ReactionTable;
class EntityStats;
class DamageSource;
struct StatBoost;
}  // namespace Duskreach::Combat
namespace Duskreach::Abilities {
class ImpactEffectSO;
class DamageSkillData;
struct AbilityData;
enum class SkillSpawnType : int;
}
namespace Duskreach::Dungeon {
class Room;
}
namespace Duskreach::Engine {
class Camera;
}

namespace Duskreach::Foundation {

class Utils {
public:
    Utils() = delete;

    // Scene tests and the current character.
    static bool InRunScene();
    static bool InTownScene();
    static bool InLoginScene();
    // The town's current character in the town, the run's character in the run, else none.
    static Player::Character* Character();
    // Ordinal equality; two absent texts (null data) are equal, an absent and a present one not.
    static bool Is(std::string_view a, std::string_view b);

    // Number, time and stat texts: "," between groups of three digits, "." as decimal point.
    static std::string FormatExtendedNumber(int rawValue);
    // Whole with groups below 100,000; thousands with a "K" below 10,000,000; else millions
    // with an "M". The value is divided before its decimals are cut.
    static std::string FormatNumber100k(int value, int decimals);
    static std::string FormatNumber100k(std::int64_t rawValue, int decimals);
    // The same with the thresholds 10,000 and 1,000,000.
    static std::string FormatNumber10k(int value, int decimals);
    // "hh:mm:ss"; hours keep counting past a day.
    static std::string FormatTimeValue(float rawValue);
    // "+12.5%", "-3.0%", "0.0%" with isPercentage; else "+12", "-3", "0".
    static std::string FormatStatValue(float value, bool isPercentage);
    // A 0..20 volume level as a mixer level: 20 is 0 dB, 0 is minus infinity.
    static float LinearToDecibels(int linear);

    // Localised texts: the entry of a string table in the selected language, cached per
    // (table, entry) until the language changes. Localized is the same under a second name.
    static std::string LocalizeString(std::string_view key, std::string_view dataBase);
    static std::string Localized(std::string_view key, std::string_view dataBase);

    // Stats and colours.
    // True for the 22 stats held in percent points.
    static bool StatPercentage(Combat::Stats stat);
    // neutralHex when the value counts as zero, else posHex above zero, else negHex.
    static std::string HexFromValue(float value, const std::string& neutralHex, const std::string& posHex,
                                    const std::string& negHex);

    // Angles and distances. Angles are degrees counter-clockwise from +x, in [-180, 180].
    static float GetAngleFromVector(Engine::Vec3 vector);
    static Engine::Vec3 GetDirectionVectorFromAngle(float angle);
    // Turns the node about z so that its +x axis points at the target.
    static void AlignTo(Engine::Object& node, const Engine::Object& target);
    static float SquaredDistance(Engine::Vec3 position1, Engine::Vec3 position2);

    // Facing sectors; each sector includes its upper boundary. Anything outside [-180, 180]
    // (or NaN) faces S.
    static FaceDirection GetFaceEightDirection(float angleDegrees);
    // Six sectors without E and W.
    static FaceDirection GetFaceSixDirection(float angleDegrees);
    // The sector's direction, with diagonals of exactly (±0.71, ±0.71); zero snaps to (1, 0).
    static Engine::Vec2 SnapVectorToCardinal(Engine::Vec2 vector);

    // A ground circle of radius r seen under the tilt alpha (degrees): half-axes r along x and
    // r cos(alpha) along y. The border counts as inside; z is ignored.
    static bool ContainedInEllipse(Engine::Vec3 pointToEvaluate, Engine::Vec3 ellipseCenter, float r, float alpha);

    // A point in the circle (on its edge when onEdge), from the engine's global source.
    static Engine::Vec3 GetPointInCircle(Engine::Vec3 center, float radius, bool onEdge);
    // The same within a sector of sectorAngle degrees around direction.
    static Engine::Vec3 GetPointInCircle(Engine::Vec3 center, float radius, bool onEdge, Engine::Vec3 direction,
                                         float sectorAngle);

    // Grid and spawn positions.
    // The cells, in their order, within range (in cells, over x, y and z) of centerPosition's cell.
    static std::vector<Dungeon::Cell> GetGridCellPositionsInRange(const Dungeon::Grid& grid,
                                                                  const std::vector<Dungeon::Cell>& allPositions,
                                                                  Engine::Vec3 centerPosition, float range);

    // Uniform picks on the shared generator. An empty sequence gives T's default value.
    template <std::ranges::input_range R>
    static std::ranges::range_value_t<R> GetRandomElement(const R& sequence) {
        using T = std::ranges::range_value_t<R>;
        std::vector<T> copy(std::ranges::begin(sequence), std::ranges::end(sequence));
        if (copy.empty()) return T{};
        return copy[static_cast<std::size_t>(Engine::SharedRandom::Next(0, static_cast<int>(copy.size())))];
    }
    // Fisher-Yates from the back; a list of one element draws nothing.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Engine::SharedRandom::Next(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(n)], list[static_cast<std::size_t>(k)]);
        }
    }

    // The world points of the camera's viewport corners (0, 0) and (1, 1), truncated toward zero.
    static void CameraWorldPositionBounds(Dungeon::CellXY& lower, Dungeon::CellXY& upper, const Engine::Camera& camera);
    // The pointer, clamped to the screen, as a world point of the main camera with z 0; none
    // without a camera or input.
    static std::optional<Engine::Vec3> GetMouseWorldPosition();
    // Sets the start colour of every particle system on the object and its active descendants.
    static void ChangeVfxColor(const Engine::Object& object, Engine::Color color);
    // Starts a spin of the node's rotation (the engine turns about z only, so only the z part
    // of the spin shows) and writes its handle to tween; a tween already there is not stopped.
    static void SpinTween(Engine::Object& node, const SpinSettings& spinSettings, Engine::Tween& tween);

    // Fades a canvas group to targetAlpha over duration seconds with a smoothstep, one step per
    // frame, from startAlpha (a negative start: from its alpha now); the first frame shows the
    // start. Ends at once without the group, and stops when it goes.
    static Engine::Routine FadeCanvasGroup(Engine::Handle<Engine::CanvasGroup> group, float duration, float targetAlpha,
                                           float startAlpha = -1.f, bool unscaled = true);

    // Keeps a physics body awake: at each step the node moves 0.001 along z, then back at the
    // next, for ever. Run it on the slow segment, keep its handle and kill it when done; it ends
    // by itself when the node is gone.
    static Engine::Routine PreventSleepMode(Engine::ObjectHandle node);

    // Component searches. In children: the direct children only, in order (not the node, not
    // deeper). In parent: the node itself, then up to the root.
    template <class T>
    static bool TryGetComponentInChildren(const Engine::Object& node, T*& component) {
        component = node.GetComponentInDirectChildren<T>();
        return component != nullptr;
    }
    template <class T>
    static bool TryGetComponentInParent(const Engine::Object& node, T*& component) {
        component = node.GetComponentInParent<T>();
        return component != nullptr;
    }
};

}  // namespace Duskreach::Foundation
