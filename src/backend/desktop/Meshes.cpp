/*
 * Generates the triangle meshes of the primitive shapes on the CPU and keeps one GPU copy of each
 * variant asked for. MeshSet::get() looks up a slot by shape, smoothness, level and face split; an
 * empty slot is filled by buildShape() and uploaded. Flat faces come from grid(), while round
 * shapes spin a profile through lathe() and close open ends with cap(). Closed shapes then have
 * their winding made uniform and, unless smooth or a box, are split into flat-shaded triangles.
 * buildShape() makes no GL calls, but get() and the destructor need the context current.
 */
#include "backend/desktop/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hv {

namespace {

constexpr float kPi = 3.14159265f;

// A face as a k x k grid of quads from its corner function v(su, sv).
template <class V>
void grid(MeshData& m, V v, int k) {
    // Indices count from the vertices already in the mesh, so box() can append six faces to one
    // mesh.
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= k; ++i) m.vertices.push_back(v(static_cast<float>(i) / k, static_cast<float>(j) / k));
    auto row = static_cast<uint32_t>(k + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(k); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(k); ++i) {
            // The corners go round the cell: a, its neighbour b along su, c diagonally across, d
            // along sv. With k = 4 a row holds 5 vertices, so cell i = 2, j = 1 uses base + 7, 8,
            // 13 and 12.
            uint32_t a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
}

// Faces are split into k x k quads: lights are summed per vertex, and a
// point light's pool on a large face needs the vertices.
MeshData box(int k) {
    MeshData m;
    // For each face: normal, and the two in-face axes (right, down in picture terms).
    const float f[6][9] = {
        {0, 0, -1, 1, 0, 0, 0, -1, 0},  {0, 0, 1, -1, 0, 0, 0, -1, 0}, {1, 0, 0, 0, 0, 1, 0, -1, 0},
        {-1, 0, 0, 0, 0, -1, 0, -1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},  {0, -1, 0, 1, 0, 0, 0, 0, 1},
    };
    for (auto& q : f) {
        // Starts at the face's centre, half a unit along the normal, and moves along its two axes.
        // The first face at su = sv = 0 gives (-0.5, 0.5, -0.5), its top left corner.
        auto v = [&](float su, float sv) {
            float x = q[0] * 0.5f + q[3] * (su - 0.5f) + q[6] * (sv - 0.5f);
            float y = q[1] * 0.5f + q[4] * (su - 0.5f) + q[7] * (sv - 0.5f);
            float z = q[2] * 0.5f + q[5] * (su - 0.5f) + q[8] * (sv - 0.5f);
            return MeshVertex{x, y, z, q[0], q[1], q[2], su, sv};
        };
        grid(m, v, k);
    }
    return m;
}

// A surface of revolution around Y from a profile of (radius, y, normal r, normal y, v).
MeshData lathe(const std::vector<std::array<float, 5>>& profile, int segments) {
    MeshData m;
    // One column more than there are segments: the last lies where the first does but has u = 1
    // instead of 0, so the texture does not run backwards across the closing segment.
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        float c = std::cos(a), sn = std::sin(a);
        for (auto& p : profile)
            m.vertices.push_back({p[0] * c, p[1], p[0] * sn, p[2] * c, p[3], p[2] * sn, static_cast<float>(s) / segments, p[4]});
    }
    auto rows = static_cast<uint32_t>(profile.size());
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        for (uint32_t r = 0; r + 1 < rows; ++r) {
            // Vertices are stored column by column, so the same profile point one segment on is
            // `rows` further. With 2 rows, s = 1 and r = 0 give a = 2 and b = 4: triangles 2, 4, 5
            // and 2, 5, 3.
            uint32_t a = s * rows + r, b = (s + 1) * rows + r;
            m.indices.insert(m.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    return m;
}

// A flat disc as a fan around its own centre vertex. It shares no vertices with the side, whose
// normals differ, so the rim stays a hard edge under smooth shading.
void cap(MeshData& m, float y, float radius, float ny, int segments) {
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({0, y, 0, 0, ny, 0, 0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * s / segments;
        m.vertices.push_back(
            {radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The ring repeats its first point at the end, so the last triangle needs no wrap-around.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Half-circle arc of the given radius centred at cy, from angle a0 to a1 (radians from the +Y axis).
void arc(std::vector<std::array<float, 5>>& p, float r, float cy, float a0, float a1, int steps, float v0, float v1) {
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * i / steps;
        p.push_back({r * std::sin(a), cy + r * std::cos(a), std::sin(a), std::cos(a), v0 + (v1 - v0) * i / steps});
    }
}

MeshData sphere(int segments) {
    std::vector<std::array<float, 5>> p;
    // The profile runs from pole to pole; 28 segments give 16 steps, hence 17 points.
    arc(p, 0.5f, 0, 0, kPi, segments / 2 + 2, 0, 1);
    return lathe(p, segments);
}

MeshData capsule(int segments) {
    std::vector<std::array<float, 5>> p;
    arc(p, 0.5f, 0.5f, 0, kPi / 2, segments / 4 + 1, 0, 0.25f);
    // No points are needed for the straight side: lathe() joins the first arc's end at y = 0.5 to
    // this one's start at y = -0.5, with v going from 0.25 to 0.75 between them.
    arc(p, 0.5f, -0.5f, kPi / 2, kPi, segments / 4 + 1, 0.75f, 1);
    return lathe(p, segments);
}

MeshData cylinder(int segments) {
    MeshData m = lathe({{0.5f, 1, 1, 0, 0}, {0.5f, -1, 1, 0, 1}}, segments);
    cap(m, 1, 0.5f, 1, segments);
    cap(m, -1, 0.5f, -1, segments);
    return m;
}

MeshData cone(int segments) {
    // Side normals lean up by the slope (radius 0.5 over height 1).
    float nr = 1 / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
    // The side runs 0.5 out for 1 down, so its normal is (1, 0.5) over its length, about (0.894,
    // 0.447). The tip is a tiny ring, not one vertex, so each column keeps its own normal there.
    MeshData m = lathe({{0.0001f, 0.5f, nr, ny, 0}, {0.5f, -0.5f, nr, ny, 1}}, segments);
    cap(m, -0.5f, 0.5f, -1, segments);
    return m;
}

// v is 1 at z = -5 and falls to 0 at z = 5, so the picture's top lies towards +Z.
MeshData plane(int n) {
    MeshData m;
    grid(
        m, [](float su, float sv) { return MeshVertex{-5 + 10 * su, 0, -5 + 10 * sv, 0, 1, 0, su, 1 - sv}; }, n);
    return m;
}

MeshData quadMesh(int k) {
    MeshData m;
    grid(
        m, [](float su, float sv) { return MeshVertex{su - 0.5f, 0.5f - sv, 0, 0, 0, -1, su, sv}; }, k);
    return m;
}

// One normal per triangle: the average of its corners' smooth normals, which
// points outwards whatever the winding.
MeshData faceted(const MeshData& in) {
    // Corners are copied, not shared, because each triangle needs its own normal. Index order is
    // kept, so winding set beforehand survives.
    MeshData out;
    for (size_t i = 0; i + 2 < in.indices.size(); i += 3) {
        MeshVertex v[3] = {in.vertices[in.indices[i]], in.vertices[in.indices[i + 1]], in.vertices[in.indices[i + 2]]};
        float nx = v[0].nx + v[1].nx + v[2].nx, ny = v[0].ny + v[1].ny + v[2].ny, nz = v[0].nz + v[1].nz + v[2].nz;
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // Normals that cancel out are left at zero rather than divided by zero.
        if (len > 0) nx /= len, ny /= len, nz /= len;
        for (auto& c : v) {
            c.nx = nx, c.ny = ny, c.nz = nz;
            out.indices.push_back(static_cast<uint32_t>(out.vertices.size()));
            out.vertices.push_back(c);
        }
    }
    return out;
}

// Turns every triangle to wind counter-clockwise seen from the side its
// corners' normals point to (the generators above are not consistent).
void orientOutward(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
        float vx = c.px - a.px, vy = c.py - a.py, vz = c.pz - a.pz;
        float gx = uy * vz - uz * vy, gy = uz * vx - ux * vz, gz = ux * vy - uy * vx;
        // The sign compares the triangle's geometric normal with the sum of its corners' normals.
        // Swapping two indices reverses the winding and leaves the vertices alone; a triangle
        // without area gives 0 and is not touched.
        float d = gx * (a.nx + b.nx + c.nx) + gy * (a.ny + b.ny + c.ny) + gz * (a.nz + b.nz + c.nz);
        if (d < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

}  // namespace

bool closedShape(Shape s) { return s != Shape::Plane && s != Shape::Quad; }

MeshData buildShape(Shape s, bool smooth, int level, bool fineFaces) {
    // The level indexes the segment table, so it must stay within 0 to 3; a level of 5 gives 6
    // segments.
    level = std::clamp(level, 0, 3);
    const int segments = std::array{28, 16, 10, 6}[static_cast<size_t>(level)];  // around the axis
    // From level 2 on, flat faces stay coarse even when fineFaces is set.
    const bool grid = fineFaces && level < 2;
    MeshData m;
    switch (s) {
        case Shape::Box: m = box(grid ? 4 : 1); break;
        case Shape::Sphere: m = sphere(segments); break;
        case Shape::Cylinder: m = cylinder(segments); break;
        case Shape::Cone: m = cone(segments); break;
        case Shape::Capsule: m = capsule(segments); break;
        // Plane and quad return early: they are open, already have one normal throughout, and are
        // not rewound.
        case Shape::Plane: return plane(grid ? 40 : 10);
        case Shape::Quad: return quadMesh(grid ? 4 : 1);
    }
    orientOutward(m);
    // A box skips faceted() because each of its faces already has its own vertices and normal.
    return smooth || s == Shape::Box ? m : faceted(m);
}

MeshSet::~MeshSet() {
    // A nonzero vao marks a slot that get() filled, and its two buffers were made with it.
    for (auto& row : meshes_)
        for (auto& pair : row)
            for (auto& sizes : pair)
                for (auto& g : sizes)
                    if (g.vao) {
                        glDeleteVertexArrays(1, &g.vao);
                        glDeleteBuffers(1, &g.vbo);
                        glDeleteBuffers(1, &g.ebo);
                    }
}

const GpuMesh& MeshSet::get(Shape s, bool smooth, int level, bool fineFaces) {
    // Clamped here as well as in buildShape(), since the level picks the slot first.
    level = std::clamp(level, 0, 3);
    // Round shapes keep their segments whatever lights them.
    if (s != Shape::Box && s != Shape::Plane && s != Shape::Quad) fineFaces = true;
    // Slots are never moved or refilled, so the returned reference holds for the life of the set;
    // SceneRenderer keeps such pointers and groups draws by them.
    GpuMesh& g = meshes_[static_cast<int>(s)][smooth ? 1 : 0][level][fineFaces ? 1 : 0];
    if (g.vao) return g;
    MeshData d = buildShape(s, smooth, level, fineFaces);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    // The VAO records this binding, so it must be bound by now and the element buffer must not be
    // unbound before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointers capture the buffer bound to GL_ARRAY_BUFFER. A vertex is 8 floats: position at
    // byte 0, normal at 12, texture coordinates at 24, stride 32.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(6 * sizeof(float)));
    g.count = static_cast<GLsizei>(d.indices.size());
    glBindVertexArray(0);
    return g;
}

}  // namespace hv
