# Warnings for our own targets; third-party headers come in as SYSTEM includes.
function(lumaveil_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# Qt's headers dominate the build; each target compiles them once. A widget-free target (see
# lumaveil_forbid_widgets, called before this) gets the list without the widget header.
function(lumaveil_precompile target)
  target_precompile_headers(${target} PRIVATE
    <QColor> <QImage> <QObject> <QPointer> <QString> <QStringList> <QVariant>
    <functional> <memory> <optional> <vector>)
  get_target_property(widget_free ${target} LUMAVEIL_WIDGET_FREE)
  if(NOT widget_free)
    target_precompile_headers(${target} PRIVATE <QWidget>)
  endif()
endfunction()
