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
// Right-handed: cross(x, y) = z.
inline vec3 cross(const vec3 &a, const vec3 &b) {
    return vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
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

// The parallel projection of the same view space: the box from (left,
// bottom, zNear) to (right, top, zFar) onto -1 ... +1 on every axis, zNear
// to depth -1. Each pair must differ.
inline mat4 orthoMatrix(float left, float right, float bottom, float top, float zNear, float zFar) {
    return mat4(2 / (right - left), 0, 0, -(right + left) / (right - left), 0, 2 / (top - bottom),
                0, -(top + bottom) / (top - bottom), 0, 0, 2 / (zFar - zNear),
                -(zFar + zNear) / (zFar - zNear), 0, 0, 0, 1);
}

inline mat4 operator*(const mat4 &a, const mat4 &b) {
    mat4 p;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            p.m[4 * r + c] = a.m[4 * r] * b.m[c] + a.m[4 * r + 1] * b.m[4 + c] +
                             a.m[4 * r + 2] * b.m[8 + c] + a.m[4 * r + 3] * b.m[12 + c];
    return p;
}

inline vec4 operator*(const mat4 &M, const vec4 &v) {
    const float *m = M.m;
    return vec4{m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w,
                m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
                m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
                m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w};
}

// Scaling by s.x, s.y, s.z along the axes, or by s along all three.
inline mat4 scale(const vec3 &s) {
    return mat4(s.x, 0, 0, 0, 0, s.y, 0, 0, 0, 0, s.z, 0, 0, 0, 0, 1);
}
inline mat4 scale(float s) { return scale(vec3{s, s, s}); }

// The inverse by cofactors, computed in double. A singular matrix
// (determinant 0, or not finite) has none: the result is then all zeros,
// which no invertible matrix's inverse is.
inline mat4 inverse(const mat4 &M) {
    double a[16];
    for (int i = 0; i < 16; i++)
        a[i] = M.m[i];
    // 2 x 2 determinants of rows 0-1 (s) and rows 2-3 (c), by column pair.
    double s0 = a[0] * a[5] - a[4] * a[1], s1 = a[0] * a[6] - a[4] * a[2];
    double s2 = a[0] * a[7] - a[4] * a[3], s3 = a[1] * a[6] - a[5] * a[2];
    double s4 = a[1] * a[7] - a[5] * a[3], s5 = a[2] * a[7] - a[6] * a[3];
    double c5 = a[10] * a[15] - a[14] * a[11], c4 = a[9] * a[15] - a[13] * a[11];
    double c3 = a[9] * a[14] - a[13] * a[10], c2 = a[8] * a[15] - a[12] * a[11];
    double c1 = a[8] * a[14] - a[12] * a[10], c0 = a[8] * a[13] - a[12] * a[9];
    double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    mat4 r;
    if (det == 0 || !std::isfinite(det)) {
        for (float &e : r.m)
            e = 0;
        return r;
    }
    double k = 1 / det;
    const double inv[16] = {
        (a[5] * c5 - a[6] * c4 + a[7] * c3) * k,     (-a[1] * c5 + a[2] * c4 - a[3] * c3) * k,
        (a[13] * s5 - a[14] * s4 + a[15] * s3) * k,  (-a[9] * s5 + a[10] * s4 - a[11] * s3) * k,
        (-a[4] * c5 + a[6] * c2 - a[7] * c1) * k,    (a[0] * c5 - a[2] * c2 + a[3] * c1) * k,
        (-a[12] * s5 + a[14] * s2 - a[15] * s1) * k, (a[8] * s5 - a[10] * s2 + a[11] * s1) * k,
        (a[4] * c4 - a[5] * c2 + a[7] * c0) * k,     (-a[0] * c4 + a[1] * c2 - a[3] * c0) * k,
        (a[12] * s4 - a[13] * s2 + a[15] * s0) * k,  (-a[8] * s4 + a[9] * s2 - a[11] * s0) * k,
        (-a[4] * c3 + a[5] * c1 - a[6] * c0) * k,    (a[0] * c3 - a[1] * c1 + a[2] * c0) * k,
        (-a[12] * s3 + a[13] * s1 - a[14] * s0) * k, (a[8] * s3 - a[9] * s1 + a[10] * s0) * k,
    };
    for (int i = 0; i < 16; i++)
        r.m[i] = float(inv[i]);
    return r;
}

// The view of a camera at eye looking at target, in the camera's
// convention: rows right, up and forward, forward being +z of view space,
// so perspectiveMatrix(...) * lookAt(...) puts target at the centre of the
// screen. up need not be square to the view; it must not be parallel to it,
// and target must differ from eye.
inline mat4 lookAt(const vec3 &eye, const vec3 &target, const vec3 &up) {
    vec3 f = normalize(target - eye);
    vec3 r = normalize(cross(up, f));
    vec3 u = cross(f, r);
    return mat4(r.x, r.y, r.z, -dot(r, eye), u.x, u.y, u.z, -dot(u, eye), f.x, f.y, f.z,
                -dot(f, eye), 0, 0, 0, 1);
}

} // namespace candles
