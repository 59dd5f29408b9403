#pragma once
// The primitive shapes, built once per GL context. Sizes: box 1 x 1 x 1;
// sphere 1 across; cylinder 1 across and 2 high; capsule 1 across and 2
// high; cone 1 across and 1 high, apex up; plane 10 x 10 in XZ facing +Y;
// quad 1 x 1 in XY facing -Z (towards a default camera). All centred on the
// origin. Texture v runs from the top of the picture (0) down.
#include <vector>

#include "backend/desktop/Gl.h"
#include "platform/Renderer.h"

namespace hv {

struct MeshVertex {
    float px, py, pz, nx, ny, nz, u, v;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// Geometry of a shape, smooth or with one normal per face.
// level: 0 full, 1 to 3 fewer segments around round shapes' axes, for
// shapes that cover fewer pixels (their edges stay within a pixel of round).
// fineFaces: flat faces split into a grid, for a point or spot light's
// pool and for highlights across large faces (lights are summed per
// vertex); a small face lit only by directional lights needs no inner
// vertices.
// The closed shapes (all but plane and quad) wind their triangles
// counter-clockwise seen from outside, so their back faces can be culled.
MeshData buildShape(Shape s, bool smooth, int level = 0, bool fineFaces = true);
bool closedShape(Shape s);

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

class MeshSet {
public:
    ~MeshSet();
    // Uploads on first use; the VAO has attributes 0..2 bound to the mesh.
    const GpuMesh& get(Shape s, bool smooth, int level = 0, bool fineFaces = true);

private:
    GpuMesh meshes_[7][2][4][2];
};

}  // namespace hv
