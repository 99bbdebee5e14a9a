#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ArCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void Fill(Texture& picture, const Color& color) {
    const uint8_t rgba[4] = {Channel(color.R), Channel(color.G), Channel(color.B),
                             Channel(color.A)};
    std::vector<uint8_t>& pixels = picture.Pixels();
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba, rgba + 4, pixels.begin() + i);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// The hall: a warm ceiling light fading to the shop fronts, a horizon at 55% of the height and a
// tiled floor running towards it.
std::unique_ptr<Texture> MakeCameraImage(int width, int height) {
    auto image = std::make_unique<Texture>("CameraImage", width, height);
    std::vector<uint8_t>& pixels = image->Pixels();
    const float horizon = 0.45f * static_cast<float>(height);  // rows from the top
    for (int y = 0; y < height; ++y) {
        const float fy = static_cast<float>(y);
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(width);
            float r;
            float g;
            float b;
            if (fy < horizon) {
                const float t = fy / horizon;
                r = Mix(0.93f, 0.55f, t);
                g = Mix(0.88f, 0.47f, t);
                b = Mix(0.76f, 0.42f, t);
                // Shop windows: lit bands along the horizon.
                const bool window = t > 0.55f && std::fmod(fx * 6.0f, 1.0f) < 0.7f;
                if (window) {
                    r = Mix(r, 0.98f, 0.5f);
                    g = Mix(g, 0.90f, 0.5f);
                    b = Mix(b, 0.62f, 0.5f);
                }
            } else {
                const float depth = (fy - horizon) / (static_cast<float>(height) - horizon);
                const float across = (fx - 0.5f) / std::max(depth, 0.02f);
                const float along = 1.0f / std::max(depth, 0.02f);
                const bool dark = (static_cast<int>(std::floor(across * 4.0f)) +
                                   static_cast<int>(std::floor(along * 2.0f))) %
                                      2 ==
                                  0;
                const float shade = Mix(0.45f, 0.78f, depth) * (dark ? 0.9f : 1.0f);
                r = shade;
                g = shade * 0.97f;
                b = shade * 0.93f;
            }
            uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = Channel(r);
            p[1] = Channel(g);
            p[2] = Channel(b);
            p[3] = 255;
        }
    }
    return image;
}

bool Shows(const Camera& camera, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(camera.CullingMask) >> layer) & 1u);
}

struct Quad {
    const SpriteRenderer* Renderer;
    glm::vec2 Origin;  // picture pixels of the sprite's bottom-left corner
    glm::vec2 Right;   // to its bottom-right corner
    glm::vec2 Up;      // to its top-left corner
    float Depth;
};

// The sprite's corners on the picture, or false when any lies behind the near plane.
bool Project(const Camera& camera, const SpriteRenderer& renderer, glm::vec2 toPicture,
             Quad& quad) {
    const Rect& rect = renderer.GetSprite()->GetRect();
    if (rect.Height <= 0) return false;
    const float h = WorldRenderer::SPRITE_HEIGHT;
    const float w = h * rect.Width / rect.Height;
    const glm::mat4 world = renderer.GetTransform().LocalToWorldMatrix();
    auto corner = [&](float x, float y, glm::vec2& out) {
        const glm::vec3 screen =
            camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(x, y, 0.0f, 1.0f)));
        out = glm::vec2(screen) * toPicture;
        return camera.Orthographic || screen.z >= camera.NearClipPlane;
    };
    glm::vec2 a;
    glm::vec2 b;
    glm::vec2 c;
    if (!corner(-w / 2, -h / 2, a) || !corner(w / 2, -h / 2, b) || !corner(-w / 2, h / 2, c))
        return false;
    quad = {&renderer, a, b - a, c - a,
            camera.WorldToScreenPoint(renderer.GetTransform().Position()).z};
    return true;
}

// Draws the sprite's quad with its texture, tinted, blended over the picture (rows from the top,
// quad in pixels from the bottom).
void DrawQuad(const Quad& quad, Texture& picture) {
    const Sprite& sprite = *quad.Renderer->GetSprite();
    const Texture& texture = *sprite.GetTexture();
    const Rect& rect = sprite.GetRect();
    const Color& tint = quad.Renderer->GetColor();
    const float det = quad.Right.x * quad.Up.y - quad.Right.y * quad.Up.x;
    if (std::abs(det) < 1e-6f || tint.A <= 0 || texture.Width() == 0) return;

    const glm::vec2 corners[4] = {quad.Origin, quad.Origin + quad.Right, quad.Origin + quad.Up,
                                  quad.Origin + quad.Right + quad.Up};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const glm::vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int width = picture.Width();
    const int height = picture.Height();
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<uint8_t>& out = picture.Pixels();
    const std::vector<uint8_t>& in = texture.Pixels();
    // u and v (the place on the sprite, 0 to 1) are linear in the pixel: per pixel to the
    // right they grow by a fixed step, so each row is scanned only where both lie inside.
    const float inverse = 1.0f / det;
    const float uStep = quad.Up.y * inverse;
    const float vStep = -quad.Right.y * inverse;
    const bool opaqueTint = tint.R >= 1 && tint.G >= 1 && tint.B >= 1 && tint.A >= 1;
    const int alphaScale = static_cast<int>(std::lround(std::clamp(tint.A, 0.0f, 1.0f) * 255));
    const int tints[3] = {static_cast<int>(std::lround(std::clamp(tint.R, 0.0f, 1.0f) * 255)),
                          static_cast<int>(std::lround(std::clamp(tint.G, 0.0f, 1.0f) * 255)),
                          static_cast<int>(std::lround(std::clamp(tint.B, 0.0f, 1.0f) * 255))};
    const int textureWidth = texture.Width();
    const int textureHeight = texture.Height();
    // The columns of a row where a linear value start + step * i lies in [0, 1).
    auto inside = [](float start, float step, float& from, float& to) {
        if (std::abs(step) < 1e-12f) {
            if (start < 0 || start >= 1) to = from - 1;
            return;
        }
        float a = (0 - start) / step;
        float b = (1 - start) / step;
        if (a > b) std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
    };
    for (int y = y0; y <= y1; ++y) {
        const glm::vec2 d =
            glm::vec2(static_cast<float>(x0) + 0.5f, static_cast<float>(y) + 0.5f) - quad.Origin;
        const float uStart = (d.x * quad.Up.y - d.y * quad.Up.x) * inverse;
        const float vStart = (quad.Right.x * d.y - quad.Right.y * d.x) * inverse;
        float from = 0;
        float to = static_cast<float>(x1 - x0);
        inside(uStart, uStep, from, to);
        inside(vStart, vStep, from, to);
        if (to < from) continue;
        const int first = x0 + std::max(0, static_cast<int>(std::ceil(from - 1e-4f)));
        const int last = std::min(x1, x0 + static_cast<int>(std::floor(to + 1e-4f)));
        uint8_t* row = out.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = first; x <= last; ++x) {
            const float i = static_cast<float>(x - x0);
            float u = std::clamp(uStart + uStep * i, 0.0f, 0.99999f);
            const float v = std::clamp(vStart + vStep * i, 0.0f, 0.99999f);
            // A sprite has no back: seen from behind it shows its front.
            if (det < 0) u = 1 - u;
            const int tx =
                std::clamp(static_cast<int>(rect.X + u * rect.Width), 0, textureWidth - 1);
            const int ty =
                std::clamp(static_cast<int>(rect.Y + (1 - v) * rect.Height), 0, textureHeight - 1);
            const uint8_t* source = in.data() + (static_cast<size_t>(ty) * textureWidth + tx) * 4;
            uint8_t* target = row + static_cast<size_t>(x) * 4;
            if (opaqueTint && source[3] == 255) {
                std::copy(source, source + 4, target);
                continue;
            }
            const int alpha = source[3] * alphaScale / 255;
            if (alpha == 0) continue;
            for (int ch = 0; ch < 3; ++ch) {
                const int tinted = source[ch] * tints[ch] / 255;
                target[ch] =
                    static_cast<uint8_t>((tinted * alpha + target[ch] * (255 - alpha) + 127) / 255);
            }
            target[3] = static_cast<uint8_t>((255 * alpha + target[3] * (255 - alpha) + 127) / 255);
        }
    }
}

// Where the camera stands, as the mesh drawing needs it for every corner: its pose inverted
// once, its projection and the scale from its screen to the picture.
struct Eye {
    glm::vec3 Position;
    glm::quat ToLocal;  // world directions into the camera's (x right, y up, z forward)
    bool Orthographic;
    float Near;
    glm::vec2 Extent;  // world units of the view's half width and height at depth 1 (or at any
                       // depth when orthographic)
    glm::vec2 HalfPicture;
};

Eye MakeEye(const Camera& camera, const Texture& picture) {
    const Transform& t = camera.GetTransform();
    const float half = camera.Orthographic ? camera.OrthographicSize
                                           : std::tan(glm::radians(camera.FieldOfView) * 0.5f);
    return {
        t.Position(),
        glm::inverse(t.Rotation()),
        camera.Orthographic,
        camera.NearClipPlane,
        {half * camera.Aspect(), half},
        {static_cast<float>(picture.Width()) * 0.5f, static_cast<float>(picture.Height()) * 0.5f}};
}

// A point in camera space onto the picture (pixels from the bottom-left), as
// Camera::WorldToScreenPoint places it scaled to the picture.
glm::vec2 OnPicture(const Eye& eye, const glm::vec3& local) {
    const float depth = eye.Orthographic ? 1.0f : std::max(local.z, 1e-6f);
    const glm::vec2 ndc = glm::vec2(local) / (eye.Extent * depth);
    return (ndc + 1.0f) * eye.HalfPicture;
}

// A fixed light in the world, from above, to the left and from -z (over the left shoulder of a
// camera looking along +z, as the arenas' cameras do); faces turned away from it keep the
// ambient part.
constexpr glm::vec3 TOWARDS_LIGHT{-0.35f, 0.6f, -0.72f};
constexpr float AMBIENT = 0.45f;

// A flat face of a primitive in its object's space: three or four corners in order around it,
// and its outward normal.
struct Face {
    glm::vec3 Corners[4];
    int Count;
    glm::vec3 Normal;
};

const std::vector<Face>& CubeFaces() {
    static const std::vector<Face> faces = [] {
        std::vector<Face> list;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-0.5f, 0.5f}) {
                glm::vec3 normal(0.0f);
                normal[axis] = side * 2;
                glm::vec3 u(0.0f);
                glm::vec3 v(0.0f);
                u[(axis + 1) % 3] = 0.5f;
                v[(axis + 2) % 3] = 0.5f;
                if (side < 0) std::swap(u, v);
                const glm::vec3 centre = normal * 0.5f;
                list.push_back(
                    {{centre - u - v, centre + u - v, centre + u + v, centre - u + v}, 4, normal});
            }
        return list;
    }();
    return faces;
}

// A sphere of radius 0.5 as rings of flat faces (triangles at the poles).
const std::vector<Face>& SphereFaces() {
    static const std::vector<Face> faces = [] {
        constexpr int SEGMENTS = 16;
        constexpr int RINGS = 10;
        auto at = [](int ring, int segment) {
            const float theta = glm::pi<float>() * static_cast<float>(ring) / RINGS;
            const float phi = glm::two_pi<float>() * static_cast<float>(segment) / SEGMENTS;
            return 0.5f * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                    std::sin(theta) * std::sin(phi));
        };
        std::vector<Face> list;
        for (int ring = 0; ring < RINGS; ++ring)
            for (int segment = 0; segment < SEGMENTS; ++segment) {
                const glm::vec3 a = at(ring, segment);
                const glm::vec3 b = at(ring, segment + 1);
                const glm::vec3 c = at(ring + 1, segment + 1);
                const glm::vec3 d = at(ring + 1, segment);
                Face face{};
                if (ring == 0)
                    face = {{a, c, d, d}, 3, {}};
                else if (ring == RINGS - 1)
                    face = {{a, b, d, d}, 3, {}};
                else
                    face = {{a, b, c, d}, 4, {}};
                glm::vec3 centre(0.0f);
                for (int i = 0; i < face.Count; ++i) centre += face.Corners[i];
                face.Normal = glm::normalize(centre);
                list.push_back(face);
            }
        return list;
    }();
    return faces;
}

// The quad lies in the object's xy plane; it is drawn from both sides.
const std::vector<Face>& QuadFaces() {
    static const std::vector<Face> faces{
        {{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, 4, {0, 0, -1}}};
    return faces;
}

// Fills a convex polygon (picture pixels from the bottom-left) with a colour, blended by its
// alpha: the pixels whose centres lie inside.
void FillPolygon(const glm::vec2* corners, int count, const uint8_t rgb[3], int alpha,
                 Texture& picture) {
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, corners[i].y);
        maxY = std::max(maxY, corners[i].y);
    }
    const int width = picture.Width();
    const int height = picture.Height();
    // The first pixel whose centre lies at or past a coordinate, kept near the picture so that
    // far-off corners convert safely.
    auto firstCentre = [](float at, int size) {
        return static_cast<int>(
            std::ceil(std::clamp(at - 0.5f, -1.0f, static_cast<float>(size) + 1)));
    };
    const int y0 = std::max(0, firstCentre(minY, height));
    const int y1 = std::min(height - 1, firstCentre(maxY, height) - 1);
    std::vector<uint8_t>& out = picture.Pixels();
    for (int y = y0; y <= y1; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        float left = std::numeric_limits<float>::max();
        float right = std::numeric_limits<float>::lowest();
        for (int i = 0; i < count; ++i) {
            const glm::vec2& a = corners[i];
            const glm::vec2& b = corners[(i + 1) % count];
            if ((a.y <= centre) == (b.y <= centre)) continue;
            const float x = a.x + (centre - a.y) / (b.y - a.y) * (b.x - a.x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int first = std::max(0, firstCentre(left, width));
        const int last = std::min(width - 1, firstCentre(right, width) - 1);
        if (last < first) continue;
        uint8_t* p = out.data() + (static_cast<size_t>(height - 1 - y) * width + first) * 4;
        uint8_t* end = p + static_cast<size_t>(last - first + 1) * 4;
        if (alpha >= 255) {
            for (; p != end; p += 4) {
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
                p[3] = 255;
            }
            continue;
        }
        for (; p != end; p += 4) {
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<uint8_t>((rgb[ch] * alpha + p[ch] * (255 - alpha) + 127) / 255);
            p[3] = static_cast<uint8_t>((255 * alpha + p[3] * (255 - alpha) + 127) / 255);
        }
    }
}

// Draws the mesh's faces that look towards the camera, each lit by how it faces the light,
// cut at the near plane in perspective. A convex shape's front faces never overlap, so their
// order does not matter.
void DrawMesh(const Eye& eye, const MeshRenderer& renderer, Texture& picture) {
    const Color& colour = renderer.GetMaterial().MainColor;
    const int alpha = Channel(colour.A);
    if (alpha == 0) return;
    const Transform& transform = renderer.GetTransform();
    const glm::mat4 world = transform.LocalToWorldMatrix();
    // A shape scaled flat to nothing along an axis shows nothing (and has no normals).
    if (std::abs(glm::determinant(glm::mat3(world))) < 1e-12f) return;
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    const std::vector<Face>* faces = &CubeFaces();
    if (renderer.Mesh == PrimitiveMesh::SPHERE) faces = &SphereFaces();
    if (renderer.Mesh == PrimitiveMesh::QUAD) faces = &QuadFaces();
    const bool twoSided = renderer.Mesh == PrimitiveMesh::QUAD;
    for (const Face& face : *faces) {
        glm::vec3 local[4];
        for (int i = 0; i < face.Count; ++i)
            local[i] =
                eye.ToLocal * (glm::vec3(world * glm::vec4(face.Corners[i], 1.0f)) - eye.Position);
        glm::vec3 normal = glm::normalize(normals * face.Normal);
        // Facing the camera: the face's normal against the sight line to it.
        const glm::vec3 sight = eye.Orthographic ? glm::vec3(0, 0, 1) : local[0];
        const float facing = glm::dot(eye.ToLocal * normal, sight);
        if (facing >= 0) {
            if (!twoSided) continue;
            normal = -normal;
        }
        glm::vec3 clipped[5];
        int count = 0;
        if (eye.Orthographic) {
            std::copy(local, local + face.Count, clipped);
            count = face.Count;
        } else {
            for (int i = 0; i < face.Count; ++i) {
                const glm::vec3& a = local[i];
                const glm::vec3& b = local[(i + 1) % face.Count];
                const bool aIn = a.z >= eye.Near;
                if (aIn) clipped[count++] = a;
                if (aIn != (b.z >= eye.Near))
                    clipped[count++] = a + (b - a) * ((eye.Near - a.z) / (b.z - a.z));
            }
            if (count < 3) continue;
        }
        glm::vec2 corners[5];
        for (int i = 0; i < count; ++i) corners[i] = OnPicture(eye, clipped[i]);
        const float light =
            AMBIENT +
            (1 - AMBIENT) * std::max(0.0f, glm::dot(normal, glm::normalize(TOWARDS_LIGHT)));
        const uint8_t rgb[3] = {Channel(colour.R * light), Channel(colour.G * light),
                                Channel(colour.B * light)};
        FillPolygon(corners, count, rgb, alpha, picture);
    }
}

// One thing to draw in painter's order: a sprite's quad or a mesh, at its centre's depth.
struct Drawable {
    float Depth;
    const Quad* Sprite;
    const MeshRenderer* Mesh;
};

}  // namespace

const Texture& WorldRenderer::CameraImage(int width, int height) {
    // The window asks for one size every frame and a picture for another now and then.
    static std::unique_ptr<Texture> cached[2];
    for (auto& image : cached)
        if (image && image->Width() == width && image->Height() == height) return *image;
    std::swap(cached[0], cached[1]);
    cached[0] = MakeCameraImage(std::max(1, width), std::max(1, height));
    return *cached[0];
}

void WorldRenderer::Draw(const Camera& camera, Texture& picture) {
    if (picture.Width() == 0 || picture.Height() == 0) return;
    const ArCamera* ar = camera.GetComponent<ArCamera>();
    if (ar && ar->IsRunning())
        picture.Pixels() = CameraImage(picture.Width(), picture.Height()).Pixels();
    else
        Fill(picture, camera.ClearColor);

    const glm::vec2 toPicture(
        static_cast<float>(picture.Width()) / static_cast<float>(std::max(1, camera.PixelWidth())),
        static_cast<float>(picture.Height()) /
            static_cast<float>(std::max(1, camera.PixelHeight())));
    std::vector<Quad> quads;
    for (SpriteRenderer* renderer : Engine::Current().FindObjectsOfType<SpriteRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !renderer->GetSprite() ||
            !renderer->GetSprite()->GetTexture() || !Shows(camera, renderer->Owner().Layer))
            continue;
        Quad quad;
        if (Project(camera, *renderer, toPicture, quad)) quads.push_back(quad);
    }
    const Eye eye = MakeEye(camera, picture);
    std::vector<Drawable> drawables;
    drawables.reserve(quads.size());
    for (const Quad& quad : quads) drawables.push_back({quad.Depth, &quad, nullptr});
    for (MeshRenderer* renderer : Engine::Current().FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled() || !Shows(camera, renderer->Owner().Layer)) continue;
        const float depth = (eye.ToLocal * (renderer->GetTransform().Position() - eye.Position)).z;
        drawables.push_back({depth, nullptr, renderer});
    }
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const Drawable& a, const Drawable& b) { return a.Depth > b.Depth; });
    for (const Drawable& drawable : drawables) {
        if (drawable.Sprite)
            DrawQuad(*drawable.Sprite, picture);
        else
            DrawMesh(eye, *drawable.Mesh, picture);
    }
}

void WorldRenderer::DrawScreen(Texture& picture) {
    const Camera* chosen = Camera::Main();
    if (!chosen || chosen->TargetTexture)
        for (Camera* camera : Engine::Current().FindObjectsOfType<Camera>())
            if (camera->IsActiveAndEnabled() && !camera->TargetTexture) {
                chosen = camera;
                break;
            }
    if (chosen && !chosen->TargetTexture) Draw(*chosen, picture);
}

}  // namespace engine
