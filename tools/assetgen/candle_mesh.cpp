// The candle as surfaces of revolution: a profile curve swept around the y
// axis, perturbed by angle for drips and an uneven melted rim. Each part has
// its own vertices so creases (the base edge, the wick) stay sharp.
//
// The parts are first sampled densely; the mesh then keeps only the rows and
// angles of that sampling that the shape needs, chosen greedily by how much
// each one reduces the error of the rest (distance off the dense surface and
// normal difference), within a triangle budget. A candle covers about
// 50 x 90 pixels and is drawn 20 times a frame: the dense sampling would give
// a few pixels per triangle.
#include "candle_mesh.h"

#include <candles/core/vec.h>
#include <candles/scene/model.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace candles {

namespace {

const float PI = 3.14159265358979f;

// Angles around the axis of the dense sampling, shared by every part.
const int SEGMENTS = 48;

// Triangles of the whole candle as the greedy refinement chooses them; the
// copies of the drips' rows into their neighbouring columns add about 60.
const int TRIANGLE_BUDGET = 340;

// What a dense vertex may be off the mesh before it counts as one unit of
// error: its distance along its normal (model units; the scene scales by 10
// and a unit is about 15 pixels at the start camera), and the difference of
// the unit normals.
const float DISTANCE_TOLERANCE = 0.01f;
const float NORMAL_TOLERANCE = 0.1f;

const double FOLD_PENALTY = 1e9;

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
};

// A part sampled densely, row by row of the profile, SEGMENTS angles a row,
// with smooth normals: the shape as designed.
struct Grid {
    int rows = 0;
    std::vector<Vertex> vertices;
    std::vector<float> weights; // surface area each vertex stands for
    size_t index(int i, int j) const {
        return size_t(i * SEGMENTS + (j % SEGMENTS + SEGMENTS) % SEGMENTS);
    }
    const Vertex &at(int i, int j) const { return vertices[index(i, j)]; }
    float weight(int i, int j) const { return weights[index(i, j)]; }
};

Grid sampleGrid(const Part &part) {
    Grid g;
    g.rows = int(part.profile.size());
    for (int i = 0; i < g.rows; i++) {
        const ProfilePoint &p = part.profile[size_t(i)];
        float t = float(i) / float(g.rows - 1);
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
            g.vertices.push_back(v);
        }
    }
    g.weights.assign(g.vertices.size(), 0);
    // Area-weighted face normals of the dense triangles (a, b, c) with b one
    // row up and c one angle on: their cross product points outwards for a
    // profile that keeps the outside on its left as it climbs.
    for (int i = 0; i + 1 < g.rows; i++) {
        for (int j = 0; j < SEGMENTS; j++) {
            size_t a = size_t(i * SEGMENTS + j), b = a + SEGMENTS;
            size_t c = size_t(i * SEGMENTS + (j + 1) % SEGMENTS), d = c + SEGMENTS;
            const size_t triangles[2][3] = {{a, b, c}, {c, b, d}};
            for (const auto &t : triangles) {
                vec3 n = cross(g.vertices[t[1]].position - g.vertices[t[0]].position,
                               g.vertices[t[2]].position - g.vertices[t[0]].position);
                for (size_t k : t) {
                    g.vertices[k].normal += n;
                    g.weights[k] += length(n) / 6;
                }
            }
        }
    }
    for (Vertex &v : g.vertices) {
        float len = length(v.normal);
        v.normal = len > 0 ? v.normal * (1 / len) : vec3{0, 1, 0};
    }
    return g;
}

// The kept part of a grid: ascending angles (wrapping around), and for each
// the ascending rows kept at that angle, always the first and the last.
// Neighbouring angles are joined by a strip of triangles zipped up between
// their two columns, so a drip's angle can keep rows that the plain wall
// beside it does without.
struct Selection {
    std::vector<int> angles;
    std::vector<std::vector<int>> rows;
};

// The angle after column k, unwrapped past SEGMENTS.
int nextAngle(const Selection &s, size_t k) {
    return k + 1 < s.angles.size() ? s.angles[k + 1] : s.angles[0] + SEGMENTS;
}

// A strip's triangles as (row, side) corners, side 0 the column at a0 and 1
// the one at a1, wound like the dense grid's.
struct Corner {
    int row, side;
};

template <typename Emit>
void zip(const std::vector<int> &left, const std::vector<int> &right, Emit emit) {
    size_t i = 0, k = 0;
    while (i + 1 < left.size() || k + 1 < right.size()) {
        bool advanceLeft =
            k + 1 == right.size() || (i + 1 < left.size() && left[i + 1] <= right[k + 1]);
        if (advanceLeft) {
            emit(Corner{int(i), 0}, Corner{int(i + 1), 0}, Corner{int(k), 1});
            i++;
        } else {
            emit(Corner{int(i), 0}, Corner{int(k + 1), 1}, Corner{int(k), 1});
            k++;
        }
    }
}

// Error of the dense vertices between angles a0 and a1 (a1 may pass
// SEGMENTS) against the strip zipped between the two columns: distance along
// the dense normal and the turn of the normal, each over its tolerance,
// squared and weighted by the area the dense vertex stands for.
double stripError(const Grid &g, int a0, const std::vector<int> &left, int a1,
                  const std::vector<int> &right) {
    struct Triangle {
        float u[3], v[3];
        const Vertex *corner[3];
    };
    std::vector<Triangle> triangles;
    zip(left, right, [&](Corner p, Corner q, Corner r) {
        Triangle t;
        const Corner corners[3] = {p, q, r};
        for (int c = 0; c < 3; c++) {
            int row =
                corners[c].side ? right[size_t(corners[c].row)] : left[size_t(corners[c].row)];
            t.u[c] = float(row);
            t.v[c] = float(corners[c].side);
            t.corner[c] = &g.at(row, corners[c].side ? a1 : a0);
        }
        triangles.push_back(t);
    });
    double sum = 0;
    // A triangle facing away from its corners' normals is culled, leaving a
    // hole: it costs more than any shape error.
    for (const Triangle &t : triangles) {
        vec3 n = cross(t.corner[1]->position - t.corner[0]->position,
                       t.corner[2]->position - t.corner[0]->position);
        if (dot(n, t.corner[0]->normal + t.corner[1]->normal + t.corner[2]->normal) < 0)
            sum += FOLD_PENALTY;
    }
    for (int j = a0; j <= a1; j++) {
        float v = float(j - a0) / float(a1 - a0);
        for (int i = 0; i < g.rows; i++) {
            // The triangle of the strip's parameter plane holding (i, v).
            float w[3] = {0, 0, 0};
            const Triangle *found = nullptr;
            for (const Triangle &t : triangles) {
                float det =
                    (t.u[1] - t.u[0]) * (t.v[2] - t.v[0]) - (t.u[2] - t.u[0]) * (t.v[1] - t.v[0]);
                if (det == 0)
                    continue;
                float w1 =
                    ((float(i) - t.u[0]) * (t.v[2] - t.v[0]) - (t.u[2] - t.u[0]) * (v - t.v[0])) /
                    det;
                float w2 =
                    ((t.u[1] - t.u[0]) * (v - t.v[0]) - (float(i) - t.u[0]) * (t.v[1] - t.v[0])) /
                    det;
                if (w1 >= -1e-4f && w2 >= -1e-4f && w1 + w2 <= 1 + 1e-4f) {
                    w[0] = 1 - w1 - w2;
                    w[1] = w1;
                    w[2] = w2;
                    found = &t;
                    break;
                }
            }
            if (!found)
                continue;
            vec3 p{0, 0, 0}, n{0, 0, 0};
            for (int c = 0; c < 3; c++) {
                p += w[c] * found->corner[c]->position;
                n += w[c] * found->corner[c]->normal;
            }
            const Vertex &f = g.at(i, j);
            float distance = dot(f.position - p, f.normal) / DISTANCE_TOLERANCE;
            float len = length(n);
            float turn = len > 0 ? length(f.normal - n * (1 / len)) / NORMAL_TOLERANCE : 0;
            sum += double(g.weight(i, j)) * (double(distance) * distance + double(turn) * turn);
        }
    }
    return sum;
}

// Rows common to two columns: a new column between them starts with these.
std::vector<int> sharedRows(const std::vector<int> &a, const std::vector<int> &b) {
    std::vector<int> shared;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(shared));
    return shared;
}

// One refinement step of a part: a row added to a column (two triangles) or
// a new column between two others; `gain` is the error it removes per
// triangle it adds.
struct Step {
    double gain = 0;
    int row = -1;   // a row for the column
    int angle = -1; // or a new angle after it
    int cost = 0;
};

// The best step that changes the strips around column k (rows of column k)
// and the strip after it (a new angle there).
Step bestStep(const Grid &g, const Selection &s, size_t k, int extraPerAngle, int sharedFrom) {
    Step best;
    size_t n = s.angles.size();
    size_t before = (k + n - 1) % n, after = (k + 1) % n;
    int a = s.angles[k], aBefore = s.angles[before], aAfter = nextAngle(s, k);
    if (aBefore >= a)
        aBefore -= SEGMENTS;
    const std::vector<int> &rows = s.rows[k];
    double current = stripError(g, aBefore, s.rows[before], a, rows) +
                     stripError(g, a, rows, aAfter, s.rows[after]);
    for (int i = 1; i < sharedFrom; i++) {
        if (std::binary_search(rows.begin(), rows.end(), i))
            continue;
        std::vector<int> more = rows;
        more.insert(std::lower_bound(more.begin(), more.end(), i), i);
        double gain = current - stripError(g, aBefore, s.rows[before], a, more) -
                      stripError(g, a, more, aAfter, s.rows[after]);
        if (gain / 2 > best.gain) {
            best = Step();
            best.gain = gain / 2;
            best.row = i;
            best.cost = 2;
        }
    }
    double strip = stripError(g, a, rows, aAfter, s.rows[after]);
    std::vector<int> shared = sharedRows(rows, s.rows[after]);
    int cost = 2 * (int(shared.size()) - 1) + extraPerAngle;
    for (int j = a + 1; j < aAfter; j++) {
        double gain = strip - stripError(g, a, rows, j, shared) -
                      stripError(g, j, shared, aAfter, s.rows[after]);
        if (gain / cost > best.gain) {
            best = Step();
            best.gain = gain / cost;
            best.angle = j;
            best.cost = cost;
        }
    }
    return best;
}

int triangleCount(const Selection &s, int extraPerAngle) {
    int count = 0;
    for (size_t k = 0; k < s.angles.size(); k++)
        count +=
            int(s.rows[k].size() + s.rows[(k + 1) % s.angles.size()].size()) - 2 + extraPerAngle;
    return count;
}

double partError(const Grid &g, const Selection &s) {
    double sum = 0;
    for (size_t k = 0; k < s.angles.size(); k++)
        sum += stripError(g, s.angles[k], s.rows[k], nextAngle(s, k),
                          s.rows[(k + 1) % s.angles.size()]);
    return sum;
}

// The best row from `sharedFrom` up to add at every angle at once.
Step bestSharedRow(const Grid &g, const Selection &s, int sharedFrom) {
    Step best;
    double current = -1;
    int cost = 2 * int(s.angles.size());
    for (int i = sharedFrom + 1; i + 1 < g.rows; i++) {
        if (std::binary_search(s.rows[0].begin(), s.rows[0].end(), i))
            continue;
        if (current < 0)
            current = partError(g, s);
        Selection more = s;
        for (std::vector<int> &rows : more.rows)
            rows.insert(std::lower_bound(rows.begin(), rows.end(), i), i);
        double gain = current - partError(g, more);
        if (gain / cost > best.gain) {
            best.gain = gain / cost;
            best.row = i;
            best.cost = cost;
        }
    }
    return best;
}

// A part whose selection is refined; `extraPerAngle` counts the triangles
// another part adds with each angle (the base follows the body). Rows from
// `sharedFrom` up are kept at every angle alike: where the profile turns
// back over the lip into the pool, columns with rows of their own would
// zip into a surface that cuts through itself.
struct Choice {
    const Grid *grid;
    Selection selection;
    int extraPerAngle;
    int sharedFrom;
    Step shared;
    bool sharedStale = true;
    std::vector<Step> steps; // the best step at each column, kept while valid
    std::vector<bool> stale;
};

Choice initialChoice(const Grid &g, int angles, int extraPerAngle, int sharedFrom) {
    Choice c;
    c.grid = &g;
    c.extraPerAngle = extraPerAngle;
    c.sharedFrom = sharedFrom;
    // With the shared rows, one half way up the wall: the lighting's
    // distance terms are interpolated between vertices and bend too much
    // over the whole height.
    std::vector<int> rows = {0, g.rows - 1};
    if (sharedFrom > 0 && sharedFrom + 1 < g.rows)
        rows = {0, sharedFrom / 2, sharedFrom, g.rows - 1};
    for (int j = 0; j < SEGMENTS; j += SEGMENTS / angles) {
        c.selection.angles.push_back(j);
        c.selection.rows.push_back(rows);
    }
    return c;
}

// Takes, one at a time, the step that removes the most error per triangle,
// while the budget allows.
void refine(std::vector<Choice> &choices, int budget) {
    for (Choice &c : choices) {
        c.steps.assign(c.selection.angles.size(), Step());
        c.stale.assign(c.selection.angles.size(), true);
    }
    for (;;) {
        int used = 0;
        for (const Choice &c : choices)
            used += triangleCount(c.selection, c.extraPerAngle);
        Choice *bestChoice = nullptr;
        Step best;
        size_t k = 0;
        for (Choice &c : choices) {
            for (size_t column = 0; column < c.steps.size(); column++) {
                if (c.stale[column]) {
                    c.steps[column] =
                        bestStep(*c.grid, c.selection, column, c.extraPerAngle, c.sharedFrom);
                    c.stale[column] = false;
                }
                const Step &step = c.steps[column];
                if (step.gain > best.gain && used + step.cost <= budget) {
                    best = step;
                    bestChoice = &c;
                    k = column;
                }
            }
        }
        for (Choice &c : choices) {
            if (c.sharedStale) {
                c.shared = bestSharedRow(*c.grid, c.selection, c.sharedFrom);
                c.sharedStale = false;
            }
            if (c.shared.gain > best.gain && used + c.shared.cost <= budget) {
                best = c.shared;
                bestChoice = &c;
                k = SIZE_MAX;
            }
        }
        if (!bestChoice)
            return;
        Selection &s = bestChoice->selection;
        size_t n = s.angles.size();
        bestChoice->sharedStale = true;
        if (k == SIZE_MAX) {
            for (std::vector<int> &rows : s.rows)
                rows.insert(std::lower_bound(rows.begin(), rows.end(), best.row), best.row);
            bestChoice->stale.assign(n, true);
            continue;
        }
        if (best.row >= 0) {
            std::vector<int> &rows = s.rows[k];
            rows.insert(std::lower_bound(rows.begin(), rows.end(), best.row), best.row);
        } else {
            std::vector<int> shared = sharedRows(s.rows[k], s.rows[(k + 1) % n]);
            int angle = best.angle % SEGMENTS;
            size_t at = best.angle >= SEGMENTS ? 0 : k + 1;
            s.angles.insert(s.angles.begin() + long(at), angle);
            s.rows.insert(s.rows.begin() + long(at), shared);
            bestChoice->steps.insert(bestChoice->steps.begin() + long(at), Step());
            bestChoice->stale.insert(bestChoice->stale.begin() + long(at), true);
            n++;
            k = at;
        }
        // Steps of this column and its neighbours see changed strips.
        for (size_t d : {n - 2, n - 1, size_t(0), size_t(1), size_t(2)})
            bestChoice->stale[(k + d) % n] = true;
    }
}

// A column at `angle` holding the rows around the rounded end of drip d,
// where it shows: just below, at its thickest, and above.
void seedDripColumn(Selection &s, int sideRows, const Drip &d, int angle) {
    auto at = std::lower_bound(s.angles.begin(), s.angles.end(), angle);
    size_t k = size_t(at - s.angles.begin());
    if (at == s.angles.end() || *at != angle) {
        s.angles.insert(at, angle);
        s.rows.insert(s.rows.begin() + long(k), s.rows[k == 0 ? 0 : k - 1]);
    }
    float bottom = LIP_Y - d.length;
    std::vector<int> &rows = s.rows[k];
    for (float y : {bottom - 0.1f, bottom + 0.2f, bottom + 0.45f}) {
        int row = int(std::lround(y / LIP_Y * float(sideRows)));
        if (row > 0 && row < sideRows && !std::binary_search(rows.begin(), rows.end(), row))
            rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
    }
}

// Each drip starts with a column along its ridge.
void seedDrips(Selection &s, int sideRows) {
    for (const Drip &d : drips)
        seedDripColumn(s, sideRows, d, int(std::lround(d.angle / (2 * PI) * SEGMENTS)) % SEGMENTS);
}

// A wall row that a column keeps for itself (a drip's) is kept by both
// neighbouring columns too. Otherwise the strip beside it fans out from one
// vertex of the neighbour, and what the row holds (a drip's bulge and bent
// normal) is interpolated along the fan's long diagonals: a streak across
// the wall instead of a drip. The copies are plain wall, where a fan to the
// next column shows nothing, so they are not copied on.
void closeDripRows(Selection &s, int sharedFrom) {
    std::vector<std::vector<int>> own = s.rows;
    size_t n = s.angles.size();
    for (size_t k = 0; k < n; k++) {
        for (int row : own[k]) {
            if (row == 0 || row >= sharedFrom)
                continue;
            for (size_t side : {(k + n - 1) % n, (k + 1) % n}) {
                std::vector<int> &rows = s.rows[side];
                if (!std::binary_search(rows.begin(), rows.end(), row))
                    rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
            }
        }
    }
}

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;

    // Drops triangles without area (where a profile ends on the axis).
    void addTriangle(size_t a, size_t b, size_t c) {
        vec3 n = cross(vertices[b].position - vertices[a].position,
                       vertices[c].position - vertices[a].position);
        if (length(n) > 1e-7f)
            indices.insert(indices.end(), {uint16_t(a), uint16_t(b), uint16_t(c)});
    }
};

void emitPart(const Grid &g, const Selection &s, Mesh &mesh) {
    std::vector<size_t> firstOf;
    for (size_t k = 0; k < s.angles.size(); k++) {
        firstOf.push_back(mesh.vertices.size());
        for (int i : s.rows[k])
            mesh.vertices.push_back(g.at(i, s.angles[k]));
    }
    for (size_t k = 0; k < s.angles.size(); k++) {
        size_t next = (k + 1) % s.angles.size();
        zip(s.rows[k], s.rows[next], [&](Corner p, Corner q, Corner r) {
            auto index = [&](Corner c) { return firstOf[c.side ? next : k] + size_t(c.row); };
            mesh.addTriangle(index(p), index(q), index(r));
        });
    }
}

// A flat disc as a fan over its rim: row 1 of the grid at the given angles.
void emitDisc(const Grid &g, const std::vector<int> &angles, Mesh &mesh) {
    const size_t first = mesh.vertices.size();
    for (int j : angles)
        mesh.vertices.push_back(g.at(1, j));
    for (size_t k = 1; k + 1 < angles.size(); k++)
        mesh.addTriangle(first, first + k, first + k + 1);
}

// The candle's three parts: the base disc, the wall with its drips, lip and
// pool, and the wick. The wall's profile rows up to `sideRows` are the
// side, `lipTop` is the rim's top and `poolFloor` the first row where the
// pool has sunk to its depth.
struct CandleParts {
    Part base, body, wick;
    int sideRows, lipTop, poolFloor;
};

CandleParts candleParts() {
    CandleParts parts;
    Part &base = parts.base, &body = parts.body, &wickPart = parts.wick;
    const unsigned char wax[4] = {242, 228, 200, 255};
    const unsigned char poolWax[4] = {250, 236, 205, 255};
    const unsigned char wick[4] = {38, 30, 26, 255};
    const unsigned char ember[4] = {150, 70, 30, 255};

    base.drips = false;
    std::memcpy(base.color, wax, 4);
    std::memcpy(base.tipColor, wax, 4);
    base.profile.push_back({0, 0, 0});
    base.profile.push_back({CANDLE_RADIUS, 0, 0});

    // Side, then over the lip and down into the pool towards the wick.
    body.drips = true;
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
    parts.sideRows = sideRows;
    parts.lipTop = sideRows + lipRows;
    parts.poolFloor = parts.lipTop + 4; // smoothstep(0, 0.7, 4 / 6) is 0.98
    for (int i = 1; i <= poolRows; i++) {
        float t = float(i) / poolRows;
        float r = (CANDLE_RADIUS - 0.2f) * (1 - t) + 0.03f * t;
        // The pool sinks from the rim top towards the wick.
        float y = LIP_Y + 0.2f - 0.28f * smoothstep(0.0f, 0.7f, t);
        body.profile.push_back({r, y, 1 - 0.8f * t});
    }

    // The wick rises from below the pool surface to its rounded tip.
    wickPart.drips = false;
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

    return parts;
}

void addBatch(Model &model, const Mesh &mesh) {
    Batch *batch = model.createBatch();
    batch->nVertices = uint32_t(mesh.vertices.size());
    batch->vertexSize = CANDLE_VERTEX_SIZE;
    batch->vertices = new unsigned char[mesh.vertices.size() * sizeof(Vertex)];
    std::memcpy(batch->vertices, mesh.vertices.data(), mesh.vertices.size() * sizeof(Vertex));
    batch->nIndices = uint32_t(mesh.indices.size());
    batch->indexSize = 2;
    batch->indices = new unsigned char[mesh.indices.size() * 2];
    std::memcpy(batch->indices, mesh.indices.data(), mesh.indices.size() * 2);
    batch->primitiveType = PRIMITIVE_TRIANGLES;
    batch->formats.add(AttributeFormat{ATTRIBUTE_POSITION, COMPONENT_FLOAT, 3, 0, 0});
    batch->formats.add(AttributeFormat{ATTRIBUTE_NORMAL, COMPONENT_FLOAT, 3, 12, 0});
    batch->formats.add(AttributeFormat{ATTRIBUTE_COLOR, COMPONENT_UNSIGNED_BYTE, 4, 24, 0});
    model.batches.add(batch);
}

} // namespace

void buildCandleModel(Model &model) {
    CandleParts parts = candleParts();
    const Part &base = parts.base, &body = parts.body, &wickPart = parts.wick;
    const int sideRows = parts.sideRows;
    Grid baseGrid = sampleGrid(base), bodyGrid = sampleGrid(body), wickGrid = sampleGrid(wickPart);
    // Errors count per area, relative to the body's average vertex.
    float mean = 0;
    for (float w : bodyGrid.weights)
        mean += w / float(bodyGrid.weights.size());
    for (Grid *g : {&bodyGrid, &wickGrid})
        for (float &w : g->weights)
            w /= mean;
    // The base is flat: any of its angles is exact, so it takes the body's
    // and the two meet without cracks. Its fan adds a triangle per angle.
    std::vector<Choice> choices = {initialChoice(bodyGrid, 6, 1, sideRows),
                                   initialChoice(wickGrid, 4, 0, 0)};
    seedDrips(choices[0].selection, sideRows);
    refine(choices, TRIANGLE_BUDGET);
    closeDripRows(choices[0].selection, sideRows);

    Mesh mesh;
    emitDisc(baseGrid, choices[0].selection.angles, mesh);
    emitPart(bodyGrid, choices[0].selection, mesh);
    emitPart(wickGrid, choices[1].selection, mesh);

    addBatch(model, mesh);
}

void buildCandleOccluder(Model &model) {
    CandleParts parts = candleParts();
    Grid baseGrid = sampleGrid(parts.base), bodyGrid = sampleGrid(parts.body);
    // Every fourth angle; the side in one strip, the rounded lip in one, the
    // pool in two so that it sinks as deep as the real one and hides no more
    // of the flame. The wick is thinner than a pixel of the glow target.
    Selection s;
    for (int j = 0; j < SEGMENTS; j += 4) {
        s.angles.push_back(j);
        s.rows.push_back({0, parts.sideRows, parts.lipTop, parts.poolFloor, bodyGrid.rows - 1});
    }
    Mesh mesh;
    emitDisc(baseGrid, s.angles, mesh);
    emitPart(bodyGrid, s, mesh);
    addBatch(model, mesh);
}

} // namespace candles
