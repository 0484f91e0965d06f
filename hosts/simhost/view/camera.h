// The camera of simhost's pictures and viewer: it orbits a target point,
// seen from an azimuth (the stock turned about z) and an elevation above
// the stock's plane, in perspective or orthographic projection. Both
// projections show the same size at the target's depth, so switching keeps
// the part where it is.
#pragma once

#include <array>

namespace simhost {

using Matrix4 = std::array<double, 16>;  // column-major, as OpenGL takes it
using Point3 = std::array<double, 3>;

enum class View { Top, Front, Right, Iso };
enum class Projection { Perspective, Orthographic };

struct StockBox {
  double min[3];
  double max[3];
};

class Camera {
 public:
  // The azimuth and elevation of a standard view, and the projection a
  // picture of it uses (orthographic along an axis, perspective for iso).
  void SetView(View view);
  // Frames the whole box in a width × height viewport without changing
  // the direction of view.
  void Fit(const StockBox& box, int width, int height);

  // Mouse moves, in pixels of a width × height viewport.
  void Orbit(double dx, double dy);
  void Pan(double dx, double dy, int width, int height);
  // Scales the view by factor (below 1 zooms in), keeping the point of the
  // target plane under the pixel (x, y) where it is.
  void ZoomAbout(double factor, double x, double y, int width, int height);

  void SetProjection(Projection projection) { projection_ = projection; }
  Projection CurrentProjection() const { return projection_; }
  double Azimuth() const { return azimuth_; }
  double Elevation() const { return elevation_; }
  const Point3& Target() const { return target_; }
  // Half the height of the view at the target's depth, in drawing units.
  double HalfHeight() const { return halfHeight_; }

  Matrix4 ProjectionMatrix(int width, int height) const;
  Matrix4 ModelViewMatrix() const;
  // Window position (x right, y down, pixels) of a point; false behind
  // the eye.
  bool Project(const Point3& point, int width, int height, double& x, double& y) const;

 private:
  // The distance from the eye to the target in perspective.
  double Distance() const;
  // A point turned into the camera's axes (no translation).
  Point3 Turn(const Point3& p) const;
  // The camera's right and up directions in drawing coordinates.
  void Axes(Point3& right, Point3& up) const;

  double azimuth_ = 30;    // degrees
  double elevation_ = 35;  // degrees, 90 from above
  Point3 target_{0, 0, 0};
  double halfHeight_ = 1;
  double depthReach_ = 1;  // radius of what must stay between the clip planes
  Projection projection_ = Projection::Perspective;
};

// The vertical field of view in perspective, in degrees.
inline constexpr double kFieldOfView = 30;

}  // namespace simhost
