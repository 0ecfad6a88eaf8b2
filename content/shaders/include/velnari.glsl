// What the renderer gives every shader. World positions are relative to the
// camera, which stands at the origin; the view matrix only turns them.
uniform mat4 vl_Model;         // the object's space to camera-relative world space
uniform mat4 vl_View;          // camera-relative world space to view space (+z forward)
uniform mat4 vl_Projection;
uniform mat3 vl_NormalMatrix;  // for the normals of unskinned meshes
uniform vec2 vl_MeshHeight;    // the lowest and highest y of the mesh in its own space
uniform int vl_LightCount;     // 1 to 4 directional lights
uniform vec4 vl_LightDirection[4];  // towards each light, world space
uniform vec4 vl_LightColor[4];      // colour times intensity

#ifdef VERTEX
in vec3 vl_Position;
in vec3 vl_Normal;
in vec2 vl_Uv0;
in vec4 vl_Color;
in uvec4 vl_BoneIndex;
in vec4 vl_BoneWeight;

#ifdef SKINNED
// Three texels a bone (the rows of its 3x4 matrix), 64 bones a row.
uniform highp sampler2D vl_Bones;

// Adds `weight` times the rows of `bone`'s matrix.
void vl_AddBone(uint bone, float weight, inout vec4 r0, inout vec4 r1, inout vec4 r2) {
  if (weight <= 0.0) return;
  int b = int(bone);
  ivec2 at = ivec2((b % 64) * 3, b / 64);
  r0 += weight * texelFetch(vl_Bones, at, 0);
  r1 += weight * texelFetch(vl_Bones, at + ivec2(1, 0), 0);
  r2 += weight * texelFetch(vl_Bones, at + ivec2(2, 0), 0);
}
#endif

// The vertex, pushed `extrude` units out along its normal in the mesh's own
// space, in camera-relative world space; and its normal there.
void vl_Deform(float extrude, out vec3 position, out vec3 normal) {
  vec3 n = vl_Normal;
  vec3 p = vl_Position + (dot(n, n) > 0.0 ? normalize(n) : n) * extrude;
#ifdef SKINNED
  vec4 w = vl_BoneWeight;
  float total = w.x + w.y + w.z + w.w;
  w = total > 0.0 ? w / total : vec4(1.0, 0.0, 0.0, 0.0);
  vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
  vl_AddBone(vl_BoneIndex.x, w.x, r0, r1, r2);
  vl_AddBone(vl_BoneIndex.y, w.y, r0, r1, r2);
  vl_AddBone(vl_BoneIndex.z, w.z, r0, r1, r2);
  vl_AddBone(vl_BoneIndex.w, w.w, r0, r1, r2);
  vec4 p1 = vec4(p, 1.0);
  position = vec3(dot(r0, p1), dot(r1, p1), dot(r2, p1));
  normal = vec3(dot(r0.xyz, n), dot(r1.xyz, n), dot(r2.xyz, n));
#else
  position = (vl_Model * vec4(p, 1.0)).xyz;
  normal = vl_NormalMatrix * n;
#endif
}

vec4 vl_ClipPosition(vec3 position) { return vl_Projection * (vl_View * vec4(position, 1.0)); }
#endif

#ifdef FRAGMENT
out vec4 vl_FragColor;
#endif
