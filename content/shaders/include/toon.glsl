// The cartoon look: two tones with a soft terminator between lit and shaded,
// and a rim of light along the silhouette.
#ifdef FRAGMENT
const float kShadeTone = 0.76;     // the shaded side, as a share of the lit one
const float kTerminator = 0.07;    // half the width of the soft step, in N.L
const float kRimStrength = 0.22;

vec3 vl_Toon(vec3 albedo, vec3 normal, vec3 position) {
  vec3 n = normalize(normal);
  n = gl_FrontFacing ? n : -n;
  // The key light, then any others.
  float lit = smoothstep(-kTerminator, kTerminator, dot(n, vl_LightDirection[0].xyz));
  vec3 colour = albedo * vl_LightColor[0].rgb * mix(kShadeTone, 1.0, lit);
  for (int i = 1; i < vl_LightCount; ++i) {
    float other = smoothstep(-kTerminator, kTerminator, dot(n, vl_LightDirection[i].xyz));
    colour += albedo * vl_LightColor[i].rgb * mix(kShadeTone, 1.0, other);
  }
  float rim = 1.0 - clamp(dot(n, normalize(-position)), 0.0, 1.0);
  rim *= rim;
  rim *= rim;  // to the fourth power
  colour += vl_LightColor[0].rgb * (rim * kRimStrength * (0.4 + 0.6 * lit));
  return min(colour, vec3(1.0));
}
#endif
