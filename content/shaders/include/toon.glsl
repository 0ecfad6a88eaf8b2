// The cartoon look: two tones with a soft terminator between lit and shaded,
// and a rim of light along the silhouette.
#ifdef FRAGMENT
const float kShadeTone = 0.62;     // the shaded side, as a share of the lit one
const float kTerminator = 0.06;    // half the width of the soft step, in N.L
const float kRimStrength = 0.22;
const float kRimPower = 4.0;

vec3 vl_Toon(vec3 albedo, vec3 normal, vec3 position) {
  vec3 n = normalize(normal);
  if (!gl_FrontFacing) n = -n;
  vec3 toward_eye = normalize(-position);
  vec3 colour = vec3(0.0);
  float lit_key = 0.0;
  for (int i = 0; i < 4; ++i) {
    if (i >= vl_LightCount) break;
    float ndl = dot(n, vl_LightDirection[i].xyz);
    float blur = kTerminator + fwidth(ndl);
    float lit = smoothstep(-blur, blur, ndl);
    if (i == 0) lit_key = lit;
    colour += albedo * vl_LightColor[i].rgb * mix(kShadeTone, 1.0, lit);
  }
  float rim = pow(1.0 - clamp(dot(n, toward_eye), 0.0, 1.0), kRimPower);
  colour += vl_LightColor[0].rgb * rim * kRimStrength * (0.4 + 0.6 * lit_key);
  return clamp(colour, 0.0, 1.0);
}
#endif
