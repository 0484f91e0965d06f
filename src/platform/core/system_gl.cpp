#include "platform/core/system_gl.h"

#include <GL/gl.h>

#include "platform/core/gl_seam.h"

namespace platform::gl {

namespace {

const GlBackend kSystemGl{
    glBegin,   glEnd,         glVertex3d, glVertex3f, glNormal3d,
    glColor3f, glLineStipple, glEnable,   glDisable,  glPolygonMode,
};

}  // namespace

void UseSystemGl() { InstallBackend(&kSystemGl); }

}  // namespace platform::gl
