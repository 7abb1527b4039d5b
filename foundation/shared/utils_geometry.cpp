// Geometry, grid positions and circle points of Utils.
#include "foundation/shared/utils.h"

#include <cmath>
#include <limits>

namespace Duskreach::Foundation {

// The y part goes first in atan2, so (0, 1) gives 90 and (0, -1) gives -90. A zero vector gives 0,
// the same as +x.
float Utils::GetAngleFromVector(Engine::Vec3 vector) { return std::atan2(vector.y, vector.x) * Engine::kRadToDeg; }

Engine::Vec3 Utils::GetDirectionVectorFromAngle(float angle) {
    const float a = angle * Engine::kDegToRad;
    return {std::cos(a), std::sin(a), 0.f};
}

void Utils::AlignTo(Engine::Object& node, const Engine::Object& target) {
    const Engine::Vec3 from = node.position();
    const Engine::Vec3 to = target.position();
    // Only x and y of the two positions count. When they coincide the angle is 0, so the node
    // turns to +x instead of keeping its rotation.
    node.SetRotationZ(std::atan2(to.y - from.y, to.x - from.x) * Engine::kRadToDeg);
}

float Utils::SquaredDistance(Engine::Vec3 p1, Engine::Vec3 p2) {
    const float dx = p1.x - p2.x, dy = p1.y - p2.y, dz = p1.z - p2.z;
    return dx * dx + dy * dy + dz * dz;
}

FaceDirection Utils::GetFaceEightDirection(float a) {
    if (a > -22.5f && a <= 22.5f) return FaceDirection::E;
    if (a > 22.5f && a <= 67.5f) return FaceDirection::NE;
    if (a > 67.5f && a <= 112.5f) return FaceDirection::N;
    if (a > 112.5f && a <= 157.5f) return FaceDirection::NW;
    // West lies across the jump from 180 to -180, so it needs two ranges. Both ends count, since
    // atan2 can return either for a vector along -x.
    if ((a > 157.5f && a <= 180.f) || (a >= -180.f && a <= -157.5f)) return FaceDirection::W;
    if (a > -157.5f && a <= -112.5f) return FaceDirection::SW;
    if (a > -112.5f && a <= -67.5f) return FaceDirection::S;
    if (a > -67.5f && a <= -22.5f) return FaceDirection::SE;
    return FaceDirection::S;
}

// With sectors 60 degrees wide and no E or W, an angle of 0 falls to SE and one of 180 to NW.
FaceDirection Utils::GetFaceSixDirection(float a) {
    if (a > 0.f && a <= 60.f) return FaceDirection::NE;
    if (a > 60.f && a <= 120.f) return FaceDirection::N;
    if (a > 120.f && a <= 180.f) return FaceDirection::NW;
    if (a > -180.f && a <= -120.f) return FaceDirection::SW;
    if (a > -120.f && a <= -60.f) return FaceDirection::S;
    if (a > -60.f && a <= 0.f) return FaceDirection::SE;
    return FaceDirection::S;
}

Engine::Vec2 Utils::SnapVectorToCardinal(Engine::Vec2 vector) {
    constexpr float d = 0.71f;
    // Only the angle matters, not the length: (3, 1) lies at about 18.4 degrees and becomes (1,
    // 0), while (5, 5) becomes (0.71, 0.71).
    switch (GetFaceEightDirection(GetAngleFromVector(vector))) {
        case FaceDirection::E: return {1.f, 0.f};
        case FaceDirection::NE: return {d, d};
        case FaceDirection::N: return {0.f, 1.f};
        case FaceDirection::NW: return {-d, d};
        case FaceDirection::W: return {-1.f, 0.f};
        case FaceDirection::SW: return {-d, -d};
        case FaceDirection::SE: return {d, -d};
        case FaceDirection::S: break;
    }
    return {0.f, -1.f};
}

bool Utils::ContainedInEllipse(Engine::Vec3 point, Engine::Vec3 center, float r, float alpha) {
    // Dividing by the half-axes turns the ellipse into a unit circle. With r 2 and alpha 60 they
    // are 2 and 1, so an offset of (1, 0.5) sums to 0.5, inside, and (1, 1) to 1.25, outside.
    const float dx = (point.x - center.x) / r;
    const float dy = (point.y - center.y) / (r * std::cos(alpha * Engine::kDegToRad));
    return dx * dx + dy * dy <= 1.f;
}

Engine::Vec3 Utils::GetPointInCircle(Engine::Vec3 center, float radius, bool onEdge) {
    const float t = Engine::Random::Range(0.f, 6.2831855f);
    // On the edge no distance is drawn, so such a call takes one number from the global source
    // instead of two.
    const float d = onEdge ? radius : Engine::Random::Range(0.f, radius);
    return {center.x + d * std::cos(t), center.y + d * std::sin(t), center.z};
}

Engine::Vec3 Utils::GetPointInCircle(Engine::Vec3 center, float radius, bool onEdge, Engine::Vec3 direction,
                                     float sectorAngle) {
    // The sector angle is the full width: 90 allows up to 45 degrees to either side. The
    // direction's length has no effect on the distance.
    const float offset = Engine::Random::Range(-sectorAngle / 2.f, sectorAngle / 2.f);
    const float d = onEdge ? radius : Engine::Random::Range(0.f, radius);
    const Engine::Vec3 dir = GetDirectionVectorFromAngle(GetAngleFromVector(direction) + offset);
    return {center.x + dir.x * d, center.y + dir.y * d, center.z};
}

std::vector<Dungeon::Cell> Utils::GetGridCellPositionsInRange(const Dungeon::Grid& grid,
                                                              const std::vector<Dungeon::Cell>& allPositions,
                                                              Engine::Vec3 centerPosition, float range) {
    const Dungeon::Cell c = grid.WorldToCell(centerPosition);
    std::vector<Dungeon::Cell> out;
    for (const Dungeon::Cell& cell : allPositions) {
        const float dx = static_cast<float>(cell.x - c.x), dy = static_cast<float>(cell.y - c.y),
                    dz = static_cast<float>(cell.z - c.z);
        // Squares on both sides save the root. A range of 1.5 takes in diagonal neighbours (2 <=
        // 2.25) but not a cell two steps away (4).
        if (dx * dx + dy * dy + dz * dz <= range * range) out.push_back(cell);
    }
    return out;
}

}  // namespace Duskreach::Foundation
