// Vector and matrix value types of the framework: vec2, vec3, vec4 and a
// row-ordered 4 x 4 matrix used with column vectors.
#pragma once

#include <cmath>

namespace candles {

struct vec2 {
    float x, y;
};

struct vec3 {
    float x, y, z;

    vec3 &operator+=(const vec3 &b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    vec3 &operator-=(const vec3 &b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    vec3 &operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

inline vec3 operator+(const vec3 &a, const vec3 &b) {
    return vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline vec3 operator-(const vec3 &a, const vec3 &b) {
    return vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline vec3 operator-(const vec3 &a) { return vec3{-a.x, -a.y, -a.z}; }
inline vec3 operator*(float s, const vec3 &a) { return vec3{s * a.x, s * a.y, s * a.z}; }
inline vec3 operator*(const vec3 &a, float s) { return vec3{a.x * s, a.y * s, a.z * s}; }
inline float dot(const vec3 &a, const vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(const vec3 &a) { return std::sqrt(dot(a, a)); }
// No guard for a zero vector: callers never pass one.
inline vec3 normalize(const vec3 &a) {
    float r = 1.0f / length(a);
    return vec3{a.x * r, a.y * r, a.z * r};
}

struct vec4 {
    float x, y, z, w;
};

inline vec4 operator+(const vec4 &a, const vec4 &b) {
    return vec4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline vec4 operator*(float s, const vec4 &a) { return vec4{s * a.x, s * a.y, s * a.z, s * a.w}; }
inline vec4 operator*(const vec4 &a, float s) { return vec4{a.x * s, a.y * s, a.z * s, a.w * s}; }
inline vec4 lerp(const vec4 &a, const vec4 &b, float t) { return a * (1 - t) + b * t; }

static_assert(sizeof(vec2) == 8 && sizeof(vec3) == 12 && sizeof(vec4) == 16,
              "vectors are passed to OpenGL and written into vertex arrays field by field");

// Element (row r, column c) is m[4r + c]; points transform as M * p, so the
// translation of an affine matrix sits in elements 3, 7 and 11. Transpose
// before handing a matrix to OpenGL's column-ordered stacks.
struct mat4 {
    float m[16];

    mat4() = default;
    mat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
         float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
        : m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33} {}

    float &operator()(int r, int c) { return m[4 * r + c]; }
    float operator()(int r, int c) const { return m[4 * r + c]; }
    const float *data() const { return m; }
};

static_assert(sizeof(mat4) == 64, "mat4 is 16 contiguous floats");

inline mat4 identity4() { return mat4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1); }

// M <- M * T(v), in place.
inline void translate(mat4 &M, const vec3 &v) {
    for (int r = 0; r < 4; r++)
        M.m[4 * r + 3] += M.m[4 * r + 0] * v.x + M.m[4 * r + 1] * v.y + M.m[4 * r + 2] * v.z;
}

inline mat4 transpose(const mat4 &M) {
    mat4 t;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            t.m[4 * r + c] = M.m[4 * c + r];
    return t;
}

// Rz(az) * Rx(ax) * Ry(-ay): note the turn by -ay in the middle factor.
inline mat4 rotateZXY(float ax, float ay, float az) {
    float ca = std::cos(ax), sa = std::sin(ax);
    float cb = std::cos(ay), sb = std::sin(ay);
    float cc = std::cos(az), sc = std::sin(az);
    return mat4(cc * cb + sa * sb * sc, -sc * ca, sa * sc * cb - cc * sb, 0, sc * cb - sa * sb * cc,
                cc * ca, -sb * sc - sa * cb * cc, 0, sb * ca, sa, cb * ca, 0, 0, 0, 0, 1);
}

// View space looks down +z (clip w = view z). aspect is height / width, so
// fov is the horizontal field of view.
inline mat4 perspectiveMatrix(float fov, float aspect, float zNear, float zFar) {
    float t = std::tan(fov / 2);
    return mat4(1 / t, 0, 0, 0, 0, 1 / (aspect * t), 0, 0, 0, 0, (zFar + zNear) / (zFar - zNear),
                -2 * zNear * zFar / (zFar - zNear), 0, 0, 1, 0);
}

} // namespace candles
