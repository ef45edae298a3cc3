#pragma once
// The renderer's GLSL, in the subset of GLSL 3.30 core that GLSL ES 3.00 also
// accepts (Program adds the version line).
namespace eng::gl::shaders {

// The sky and the fog share one colour function, so that far things fade
// into exactly the sky behind them.
inline constexpr const char* kSkyFunctions = R"(
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColor;

// Whole powers by squaring: pow() is a logarithm and an exponential, which a
// CPU rasteriser works out for every pixel.
float pow10(float s) {
  float s2 = s * s;
  float s4 = s2 * s2;
  return s4 * s4 * s2;
}
float pow300(float s) {
  float s4 = s * s;
  s4 *= s4;
  float s8 = s4 * s4;
  float s32 = s8 * s8;
  s32 *= s32;
  float s256 = s32 * s32;
  s256 *= s256;
  s256 *= s256;
  return s256 * s32 * s8 * s4;
}

// The sky's own colour in a direction, before the sun: up to its top
// colour above the horizon, down to the ground's below.
vec3 skyBase(vec3 dir) {
  float y = dir.y;
  if (y >= 0.0) return mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.55));
  return mix(uSkyHorizon, uSkyGround, clamp(-y * 6.0, 0.0, 1.0));
}

// sunDisc 1 draws the sun itself; 0 gives the haze only, at a lower glow
// (the fog of far objects near the sun's direction).
vec3 skyColor(vec3 dir, float sunDisc) {
  vec3 c = skyBase(dir);
  float s = max(dot(dir, uSunDir), 0.0);
  float glow = 0.22 * pow10(s) * (0.4 + 0.6 * sunDisc);
  c += uSunColor * (glow + sunDisc * (smoothstep(0.9992, 0.9996, s) * 1.5 + 0.35 * pow300(s)));
  return c;
}

// skyColor(dir, 0.0) without the sun disc's terms, which it multiplies by 0.
vec3 hazeColor(vec3 dir) {
  vec3 c = skyBase(dir);
  float s = max(dot(dir, uSunDir), 0.0);
  return c + uSunColor * (0.22 * pow10(s) * 0.4);
}
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPosition, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMatrix * aNormal;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";

// Built once per set of features (gl/mesh_programs.h): GRAIN, LIT, SPECULAR,
// REFLECT and FOG are defined for the materials that use them, so no pixel
// pays for a feature its material lacks (a CPU rasteriser runs every branch).
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uCameraPos;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec2 uFog;          // start, 1 / (end - start)
uniform vec4 uColor;
uniform float uVertexColors;
uniform vec3 uEmissive;
uniform vec2 uSpecular;     // strength, exponent
uniform float uReflect;
uniform float uGrain;
layout(location = 0) out vec4 fragColor;

#ifdef GRAIN
float hash(vec2 p) {
  p = fract(p * vec2(0.1031, 0.1030));
  p += dot(p, p.yx + 33.33);
  return fract((p.x + p.y) * p.x);
}
float valueNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash(i), b = hash(i + vec2(1.0, 0.0));
  float c = hash(i + vec2(0.0, 1.0)), d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
#endif

void main() {
  vec4 base = uColor * mix(vec4(1.0), vColor, uVertexColors);
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  vec3 rgb = base.rgb;
#ifdef GRAIN
  // Two octaves of noise on the ground plane, faded out with distance
  // before it would shimmer.
  float fade = clamp(1.0 - dist / 70.0, 0.0, 1.0);
  float noise = valueNoise(vWorld.xz * 1.3) * 0.6 + valueNoise(vWorld.xz * 7.0) * 0.4;
  rgb *= 1.0 + uGrain * fade * (noise - 0.5) * 0.6;
#endif
#ifdef LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float ndl = max(dot(n, uSunDir), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 lit = rgb * (ambient + uLightColor * ndl);
#ifdef SPECULAR
  vec3 h = normalize(uSunDir + v);
  lit += uLightColor * uSpecular.x * pow(max(dot(n, h), 0.0), uSpecular.y) * step(0.0, ndl);
#endif
#ifdef REFLECT
  float rim = 1.0 - max(dot(n, v), 0.0);
  float rim2 = rim * rim;
  float fres = 0.06 + 0.94 * rim2 * rim2 * rim;
  vec3 env = skyColor(reflect(-v, n), 1.0);
  lit = mix(lit, env, clamp(uReflect * fres, 0.0, 1.0));
#endif
  rgb = lit;
#endif
  rgb += uEmissive;
#ifdef FOG
  float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
  rgb = mix(rgb, hazeColor(-v), f * f * (3.0 - 2.0 * f));
#endif
  fragColor = vec4(rgb, base.a);
}
)";

// A full-screen triangle at the far plane; each pixel's view ray. The ray to
// the far point, scaled by its w (positive at the far plane), is linear
// across the screen, so the corners work it out and each pixel only
// normalises it.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz - uCameraPos * far.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(skyColor(normalize(vRay), 1.0), 1.0);
}
)";

// Blob shadows: soft ellipses lying on the ground, batched in world space.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aUvAlpha;   // xy: -1..1 across the blob, z: opacity
uniform mat4 uViewProj;
out vec3 vUvAlpha;
out vec3 vWorld;
void main() {
  vUvAlpha = aUvAlpha;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec3 vUvAlpha;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec2 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
  // A rounded rectangle (cars are long): full strength over the inner 70
  // percent, fading out across the rim.
  vec2 q = abs(vUvAlpha.xy);
  float r = length(max(q - vec2(0.7), 0.0)) / 0.3;
  float a = vUvAlpha.z * (1.0 - smoothstep(0.0, 1.0, r));
  if (uFog.y > 0.0) a *= 1.0 - clamp((length(uCameraPos - vWorld) - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(0.0, 0.0, 0.02, a);
}
)";

inline constexpr const char* k2dVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* k2dFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vColor * textureLod(uTexture, vUv, 0.0);
}
)";

// Motion blur: samples toward the centre of the screen (speed streaks); the
// blend stage mixes them with the trail of the previous frames.
inline constexpr const char* kBlurVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uAmount;
layout(location = 0) out vec4 fragColor;
#ifndef BLUR_TAPS
#define BLUR_TAPS 8
#endif
const int kTaps = BLUR_TAPS;
void main() {
  vec2 toCentre = vec2(0.5) - vUv;
  // Streaks grow toward the edges; the middle (the car) stays sharp.
  float edge = smoothstep(0.05, 0.7, length(toCentre) * 1.4);
  vec2 stepUv = toCentre * (uAmount * 0.09 * edge / float(kTaps));
  // A per-pixel offset of the taps turns the banding of few taps into fine grain.
  float jitter = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  vec3 sum = vec3(0.0);
#ifdef NEAREST_TAPS
  // Each tap reads the texel it falls in: jittered and averaged, the taps
  // smooth each other almost as the filtered reads would, for a quarter of a
  // CPU rasteriser's reads. They move toward the centre, so every one lies on
  // the screen.
  vec2 stepPx = stepUv * vec2(textureSize(uScene, 0));
  vec2 firstPx = gl_FragCoord.xy + stepPx * jitter;
  for (int i = 0; i < kTaps; ++i) sum += texelFetch(uScene, ivec2(firstPx + stepPx * float(i)), 0).rgb;
#else
  // textureLod at 0: no texture here has smaller levels, and a CPU
  // rasteriser works out the level of a plain texture() for every pixel.
  for (int i = 0; i < kTaps; ++i) sum += textureLod(uScene, vUv + stepUv * (float(i) + jitter), 0.0).rgb;
#endif
  fragColor = vec4(sum / float(kTaps), 1.0);
}
)";

// Puts a texture on the whole screen (the blurred frame onto the window).
inline constexpr const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(textureLod(uSource, vUv, 0.0).rgb, 1.0);
}
)";

}  // namespace eng::gl::shaders
