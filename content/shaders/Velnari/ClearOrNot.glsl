// Velnari/ClearOrNot: a pass over a whole target that turns it into straight
// alpha for saving. The target was cleared to the background "_Color" and
// the objects were laid over it "over" (colour by source alpha, alpha as
// a + d * (1 - a)), so each pixel holds
//   colour = objects' premultiplied colour + background * (1 - objects' alpha).
// The pass takes the background out again and divides by alpha: an edge
// keeps the object's own colour with partial alpha, and no background shows
// through as a fringe. An opaque background is left as it is.
#pragma default _Color 1 1 1 0

uniform sampler2D _MainTex;
uniform vec4 _Color;

#ifdef VERTEX
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
out vec4 colour_out;

void main() {
  vec4 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
  float background = _Color.a;
  if (background >= 1.0) {
    colour_out = vec4(c.rgb, 1.0);
    return;
  }
  float objects = clamp((c.a - background) / (1.0 - background), 0.0, 1.0);
  vec3 premultiplied = c.rgb - _Color.rgb * (1.0 - objects) + _Color.rgb * background * (1.0 - objects);
  colour_out = c.a > 0.0 ? vec4(clamp(premultiplied / c.a, 0.0, 1.0), c.a) : vec4(0.0);
}
#endif
