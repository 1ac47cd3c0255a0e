// The candle as surfaces of revolution: a profile curve swept around the y
// axis, perturbed by angle for drips and an uneven melted rim. Each part has
// its own vertices so creases (the base edge, the wick) stay sharp.
#include "tools/assetgen/candle_mesh.h"

#include "core/vec.h"
#include "scene/model.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

const float PI = 3.14159265358979f;

struct ProfilePoint {
    float r, y;
    float melt; // 0..1: how much the angular rim perturbation applies
};

struct Vertex {
    vec3 position;
    vec3 normal;
    unsigned char color[4];
};
static_assert(sizeof(Vertex) == CANDLE_VERTEX_SIZE, "packed vertex");

struct Drip {
    float angle, width, length, bulge;
};

const Drip drips[] = {
    {0.35f, 0.10f, 1.6f, 0.07f}, {1.45f, 0.07f, 0.8f, 0.05f}, {2.6f, 0.12f, 2.3f, 0.08f},
    {3.5f, 0.08f, 1.1f, 0.06f},  {4.3f, 0.11f, 1.9f, 0.07f},  {5.5f, 0.06f, 0.6f, 0.05f},
};

const float LIP_Y = 4.55f;

float smoothstep(float a, float b, float x) {
    float t = (x - a) / (b - a);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return t * t * (3 - 2 * t);
}

float angleDistance(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 2 * PI);
    return d > PI ? 2 * PI - d : d;
}

// Extra radius of the wax at angle a and height y from the drips.
float dripBulge(float a, float y) {
    float total = 0;
    for (const Drip &d : drips) {
        float u = angleDistance(a, d.angle) / d.width;
        float across = std::exp(-u * u);
        float bottom = LIP_Y - d.length;
        // Rounded end: a drip thickens slightly just above its tip.
        float along = smoothstep(bottom - 0.05f, bottom + 0.25f, y) *
                      (1 + 0.4f * std::exp(-((y - bottom - 0.2f) * (y - bottom - 0.2f)) * 20));
        total += d.bulge * across * along;
    }
    return total;
}

// How far the melted rim rises or sinks at angle a.
float rimOffset(float a) {
    return 0.07f * std::sin(3 * a + 0.4f) + 0.035f * std::sin(7 * a + 1.3f) +
           0.02f * std::sin(11 * a);
}

struct Part {
    std::vector<ProfilePoint> profile;
    unsigned char color[4];
    unsigned char tipColor[4]; // blended in over the last quarter of the profile
    bool drips;
    int segments; // around the axis
};

void sweep(const Part &part, std::vector<Vertex> &vertices, std::vector<uint16_t> &indices) {
    const size_t rows = part.profile.size();
    const size_t first = vertices.size();
    const int SEGMENTS = part.segments;
    for (size_t i = 0; i < rows; i++) {
        const ProfilePoint &p = part.profile[i];
        float t = float(i) / float(rows - 1);
        float tip = smoothstep(0.75f, 1.0f, t);
        for (int j = 0; j < SEGMENTS; j++) {
            float a = 2 * PI * float(j) / SEGMENTS;
            float r = p.r;
            float y = p.y + p.melt * rimOffset(a);
            if (part.drips && p.r > 0)
                r += dripBulge(a, y) * smoothstep(0.0f, 0.3f, p.r);
            Vertex v;
            v.position = vec3{r * std::cos(a), y, r * std::sin(a)};
            v.normal = vec3{0, 0, 0};
            for (int c = 0; c < 4; c++)
                v.color[c] = (unsigned char)(part.color[c] +
                                             (part.tipColor[c] - part.color[c]) * tip + 0.5f);
            vertices.push_back(v);
        }
    }
    // (a, b, c) with b one row up and c one segment on: the cross product of
    // the two edges points outwards for a profile that keeps the outside on
    // its left as it climbs.
    std::vector<uint16_t> own;
    for (size_t i = 0; i + 1 < rows; i++) {
        for (int j = 0; j < SEGMENTS; j++) {
            uint16_t a = uint16_t(first + i * SEGMENTS + j);
            uint16_t b = uint16_t(first + (i + 1) * SEGMENTS + j);
            uint16_t c = uint16_t(first + i * SEGMENTS + (j + 1) % SEGMENTS);
            uint16_t d = uint16_t(first + (i + 1) * SEGMENTS + (j + 1) % SEGMENTS);
            own.insert(own.end(), {a, b, c, c, b, d});
        }
    }
    // Smooth normals within the part: area-weighted face normals.
    for (size_t k = 0; k < own.size(); k += 3) {
        Vertex &a = vertices[own[k]], &b = vertices[own[k + 1]], &c = vertices[own[k + 2]];
        vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (size_t k = first; k < vertices.size(); k++) {
        float len = length(vertices[k].normal);
        vertices[k].normal = len > 0 ? vertices[k].normal * (1 / len) : vec3{0, 1, 0};
    }
    indices.insert(indices.end(), own.begin(), own.end());
}

} // namespace

void buildCandleModel(Model &model) {
    const unsigned char wax[4] = {242, 228, 200, 255};
    const unsigned char poolWax[4] = {250, 236, 205, 255};
    const unsigned char wick[4] = {38, 30, 26, 255};
    const unsigned char ember[4] = {150, 70, 30, 255};

    // Few triangles where the eye cannot tell: the rasteriser pays for every
    // one of them in each of the 20 candle draws per frame.
    Part base;
    base.drips = false;
    base.segments = 32;
    std::memcpy(base.color, wax, 4);
    std::memcpy(base.tipColor, wax, 4);
    base.profile.push_back({0, 0, 0});
    base.profile.push_back({CANDLE_RADIUS, 0, 0});

    // Side, then over the lip and down into the pool towards the wick.
    Part body;
    body.drips = true;
    body.segments = 48;
    std::memcpy(body.color, wax, 4);
    std::memcpy(body.tipColor, poolWax, 4);
    const int sideRows = 20;
    for (int i = 0; i <= sideRows; i++) {
        float y = LIP_Y * float(i) / sideRows;
        body.profile.push_back({CANDLE_RADIUS, y, smoothstep(LIP_Y - 0.5f, LIP_Y, y) * 0.5f});
    }
    const int lipRows = 5;
    for (int i = 1; i <= lipRows; i++) {
        // Quarter circle over the rounded lip, radius 0.2, to the rim top.
        float a = 0.5f * PI * float(i) / lipRows;
        float r = CANDLE_RADIUS - 0.2f + 0.2f * std::cos(a);
        float y = LIP_Y + 0.2f * std::sin(a);
        body.profile.push_back({r, y, 0.5f + 0.5f * float(i) / lipRows});
    }
    const int poolRows = 6;
    for (int i = 1; i <= poolRows; i++) {
        float t = float(i) / poolRows;
        float r = (CANDLE_RADIUS - 0.2f) * (1 - t) + 0.03f * t;
        // The pool sinks from the rim top towards the wick.
        float y = LIP_Y + 0.2f - 0.28f * smoothstep(0.0f, 0.7f, t);
        body.profile.push_back({r, y, 1 - 0.8f * t});
    }

    // The wick rises from below the pool surface to its rounded tip.
    Part wickPart;
    wickPart.drips = false;
    wickPart.segments = 8;
    std::memcpy(wickPart.color, wick, 4);
    std::memcpy(wickPart.tipColor, ember, 4);
    const float wickRadius = 0.05f;
    const float wickBase = LIP_Y - 0.2f;
    const float wickTop = CANDLE_WICK_TIP - wickRadius;
    for (int i = 0; i <= 3; i++)
        wickPart.profile.push_back({wickRadius, wickBase + (wickTop - wickBase) * float(i) / 3, 0});
    for (int i = 1; i <= 2; i++) {
        float a = 0.5f * PI * float(i) / 2;
        wickPart.profile.push_back(
            {wickRadius * std::cos(a), wickTop + wickRadius * std::sin(a), 0});
    }

    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    sweep(base, vertices, indices);
    sweep(body, vertices, indices);
    sweep(wickPart, vertices, indices);

    Batch *batch = model.createBatch();
    batch->nVertices = uint32_t(vertices.size());
    batch->vertexSize = CANDLE_VERTEX_SIZE;
    batch->vertices = new unsigned char[vertices.size() * sizeof(Vertex)];
    std::memcpy(batch->vertices, vertices.data(), vertices.size() * sizeof(Vertex));
    batch->nIndices = uint32_t(indices.size());
    batch->indexSize = 2;
    batch->indices = new unsigned char[indices.size() * 2];
    std::memcpy(batch->indices, indices.data(), indices.size() * 2);
    batch->primitiveType = PRIMITIVE_TRIANGLES;
    batch->formats.add(AttributeFormat{ATTRIBUTE_POSITION, COMPONENT_FLOAT, 3, 0, 0});
    batch->formats.add(AttributeFormat{ATTRIBUTE_NORMAL, COMPONENT_FLOAT, 3, 12, 0});
    batch->formats.add(AttributeFormat{ATTRIBUTE_COLOR, COMPONENT_UNSIGNED_BYTE, 4, 24, 0});
    model.batches.add(batch);
}
