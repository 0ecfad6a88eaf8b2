// The cartoon look: two tones with a soft terminator between lit and shaded,
// and a rim of light along the silhouette. The vertex stage works out, per
// vertex, how much the surface faces each light and the camera; the
// fragment stage only steps between the tones, so a pixel costs a few
// operations and no normalising.
#ifdef VERTEX
out float v_key;       // N.L of the key light
out vec3 v_fill;       // N.L of the lights after it (0 where there are fewer)
out float v_facing;    // N.V: 1 facing the camera, 0 edge-on

void vl_ToonTerms(vec3 normal, vec3 position) {
  vec3 n = dot(normal, normal) > 0.0 ? normalize(normal) : normal;
  v_key = dot(n, vl_LightDirection[0].xyz);
  v_fill = vec3(vl_LightCount > 1 ? dot(n, vl_LightDirection[1].xyz) : 0.0,
                vl_LightCount > 2 ? dot(n, vl_LightDirection[2].xyz) : 0.0,
                vl_LightCount > 3 ? dot(n, vl_LightDirection[3].xyz) : 0.0);
  v_facing = dot(n, normalize(-position));
}
#endif

#ifdef FRAGMENT
const float kShadeTone = 0.76;     // the shaded side, as a share of the lit one
const float kTerminator = 0.07;    // half the width of the soft step, in N.L
const float kRimStrength = 0.22;

in float v_key;
in vec3 v_fill;
in float v_facing;

vec3 vl_Toon(vec3 albedo) {
  float side = gl_FrontFacing ? 1.0 : -1.0;  // the back of a two-sided surface faces the other way
  float lit = smoothstep(-kTerminator, kTerminator, side * v_key);
  vec3 light = vl_LightColor[0].rgb * mix(kShadeTone, 1.0, lit);
  if (vl_LightCount > 1) {
    vec3 fill = mix(vec3(kShadeTone), vec3(1.0), smoothstep(-kTerminator, kTerminator, side * v_fill));
    light += vl_LightColor[1].rgb * fill.x;
    if (vl_LightCount > 2) light += vl_LightColor[2].rgb * fill.y;
    if (vl_LightCount > 3) light += vl_LightColor[3].rgb * fill.z;
  }
  float rim = 1.0 - clamp(side * v_facing, 0.0, 1.0);
  rim *= rim;
  rim *= rim;  // to the fourth power
  return min(albedo * light + vl_LightColor[0].rgb * (rim * kRimStrength * (0.4 + 0.6 * lit)), vec3(1.0));
}
#endif
