// GTK 3 + WebKitGTK backend of the window shell. The site is served from the "ostmere" scheme so that
// 'self' in the policy is the embedded site; messages arrive through a script message handler with reply.
// The process is a GtkApplication under the application id; the window remembers its size through the
// close handler and toggles full screen with F11.
#include <gtk/gtk.h>
#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include "../../app_info.hpp"
#include "../../bridge.hpp"
#include "../rendering.hpp"
#include "../shell.hpp"

namespace ostmere::platform {
namespace {

// The signal detail in set_message_handler spells this name out again after "::". The two must
// stay equal, or a registered message reaches no callback.
constexpr const char* channel_name = "ostmere";

// Tasks for the window's thread from any thread, run in the order posted by one idle source at a time.
// Shared with that source, so a source still attached when the shell goes finds its queue alive.
struct Posted {
  // Guards the three fields below. Tasks are run and destroyed outside it, so a task may itself
  // call post().
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  // True from the moment an idle source is attached until that source takes its batch; it keeps a
  // second source from being attached meanwhile.
  bool scheduled = false;
  // Turns false when run() leaves the main loop; from then on post() drops what it is given.
  bool open = true;
};

class GtkShell final : public Shell {
 public:
  explicit GtkShell(GtkApplication* application)
      : application_(application), content_(webkit_user_content_manager_new()) {}

  ~GtkShell() override {
    if (window_) gtk_widget_destroy(window_);
    // A view made but never placed in a window is the shell's alone.
    if (unplaced_view_) g_object_unref(unplaced_view_);
    g_object_unref(content_);
    if (context_) g_object_unref(context_);
    if (application_) g_object_unref(application_);
  }

  void set_web_storage(const WebStorage& folders) override { storage_ = folders; }

  Size work_area() const override {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return {};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return {};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return {area.width, area.height};
  }

  void set_close_handler(std::function<void(Size, bool)> handler) override { on_close_ = std::move(handler); }

  void add_document_start_script(const std::string& source) override {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
  }

  // The channel lives in the bridge's own script world, injected into the top frame only: page script,
  // and any frame, has no handle on it and can speak to the host only through `__HOST__`.
  void set_message_handler(MessageHandler handler) override {
    on_message_ = std::move(handler);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        bridge::bridge_world_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, bridge::bridge_world, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
    g_signal_connect(content_, "script-message-with-reply-received::ostmere", G_CALLBACK(&GtkShell::message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, channel_name,
                                                                           bridge::bridge_world);
#ifdef OSTMERE_TEST_HOST
    // Test pages drive the host through a channel of their own in the page world; its messages are
    // treated as the top frame's.
    g_signal_connect(content_, "script-message-with-reply-received::ostmere-test", G_CALLBACK(&GtkShell::test_message),
                     this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, "ostmere-test", nullptr);
#endif
  }

  void set_content_handler(ContentHandler handler) override { on_content_ = std::move(handler); }

  Status prepare_view() override {
    if (view_) return std::nullopt;
    // Local storage and caches under the application's own folders, not folders named after whatever the
    // program name was when they were first made.
    if (!storage_.data.empty()) {
      WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
          "base-data-directory", storage_.data.c_str(), "base-cache-directory",
          (storage_.cache.empty() ? storage_.data / "cache" : storage_.cache).c_str(), nullptr);
      context_ = webkit_web_context_new_with_website_data_manager(data);
      g_object_unref(data);
    }
    WebKitWebContext* context = context_ ? context_ : webkit_web_context_get_default();
    if (!context) return std::string("the web view's context could not be created");
    g_signal_connect(context, "download-started", G_CALLBACK(&GtkShell::download_started), this);
    webkit_web_context_register_uri_scheme(context, std::string(bridge::scheme).c_str(), &GtkShell::scheme_request,
                                           this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, std::string(bridge::scheme).c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(bridge::scheme).c_str());

    // Creating the view launches its web process; the content manager passes on scripts and handlers
    // added later, before anything is loaded.
    GtkWidget* view = GTK_WIDGET(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content_, nullptr));
    if (!view) return std::string("the web view could not be created");
    g_object_ref_sink(view);
#ifdef OSTMERE_TEST_HOST
    std::printf("milestone view-created %lld\n", static_cast<long long>(g_get_real_time() / 1000));
#endif
    view_ = WEBKIT_WEB_VIEW(view);
    unplaced_view_ = view;
    return std::nullopt;
  }

  Status open_window(const WindowOptions& wanted) override {
    if (auto error = prepare_view()) return error;
    GtkWidget* view = GTK_WIDGET(view_);
    GdkRGBA background{((wanted.background_rgb >> 16) & 0xFF) / 255.0, ((wanted.background_rgb >> 8) & 0xFF) / 255.0,
                       (wanted.background_rgb & 0xFF) / 255.0, 1.0};
    webkit_web_view_set_background_color(view_, &background);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
#ifdef OSTMERE_TEST_HOST
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#endif
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkShell::decide_policy), this);
#ifdef OSTMERE_TEST_HOST
    // Start-up milestones for the benchmark's breakdown.
    g_signal_connect(view_, "load-changed", G_CALLBACK(&GtkShell::load_changed), nullptr);
#endif
    // Loading starts before the window is built, so that the web view's helper processes start meanwhile.
    std::string start = std::string(bridge::origin) + wanted.start_path;
    webkit_web_view_load_uri(view_, start.c_str());

    window_ = application_ ? gtk_application_window_new(application_) : gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!window_) return std::string("the window could not be created");
    if (application_) gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window_), FALSE);
    gtk_widget_set_name(window_, wanted.label.c_str());
    gtk_window_set_title(GTK_WINDOW(window_), wanted.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), wanted.inner.width, wanted.inner.height);
    GdkGeometry hints{};
    hints.min_width = wanted.minimum.width;
    hints.min_height = wanted.minimum.height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);

    char css[96];
    std::snprintf(css, sizeof css, "window { background-color: #%06X; }", wanted.background_rgb & 0xFFFFFFu);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);

    // Installed, the icon theme holds the icon at every size, so a taskbar or switcher gets a sharp one;
    // from the source tree or a portable folder there is only the built-in eye.
    if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), app::identifier)) {
      gtk_window_set_icon_name(GTK_WINDOW(window_), app::identifier);
    } else if (wanted.icon_size > 0 &&
               wanted.icon_rgba.size() == std::size_t(wanted.icon_size * wanted.icon_size * 4)) {
      icon_pixels_ = wanted.icon_rgba;
      GdkPixbuf* icon = gdk_pixbuf_new_from_data(icon_pixels_.data(), GDK_COLORSPACE_RGB, TRUE, 8, wanted.icon_size,
                                                 wanted.icon_size, wanted.icon_size * 4, nullptr, nullptr);
      gtk_window_set_icon(GTK_WINDOW(window_), icon);
      g_object_unref(icon);
    }

    normal_size_ = wanted.inner;
    if (wanted.maximized) gtk_window_maximize(GTK_WINDOW(window_));
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkShell::destroyed), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(&GtkShell::key_pressed), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkShell::state_changed), this);
    g_signal_connect(view, "size-allocate", G_CALLBACK(&GtkShell::view_allocated), this);
    gtk_container_add(GTK_CONTAINER(window_), view);
    g_object_unref(view);
    unplaced_view_ = nullptr;
    gtk_widget_show_all(window_);
#ifdef OSTMERE_TEST_HOST
    std::printf("milestone window-shown %lld\n", (long long)(g_get_real_time() / 1000));
    std::fflush(stdout);
#endif
    return std::nullopt;
  }

  void run() override {
    // Without a window nothing would ever end the loop by being closed.
    if (!window_) return;
    // GLib delivers these signals from the main loop, not from inside a signal handler, so
    // asked_to_end() may call GTK.
    guint signals[] = {g_unix_signal_add(SIGTERM, &GtkShell::asked_to_end, this),
                       g_unix_signal_add(SIGINT, &GtkShell::asked_to_end, this),
                       g_unix_signal_add(SIGHUP, &GtkShell::asked_to_end, this)};
    gtk_main();
    // These sources carry a pointer to the shell and must not outlast the run.
    for (guint id : signals) g_source_remove(id);
    // Declared before the lock so that it is destroyed after it: the dropped tasks are freed with
    // the mutex released, and a destructor that calls post() cannot deadlock.
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(posted_->mutex);
    posted_->open = false;
    dropped.swap(posted_->tasks);
  }

  void post(std::function<void()> task) override {
    std::lock_guard<std::mutex> lock(posted_->mutex);
    if (!posted_->open) return;
    posted_->tasks.push_back(std::move(task));
    // The source already attached will take this task too: three posts before it runs make one
    // source and one batch of three.
    if (posted_->scheduled) return;
    posted_->scheduled = true;
    // Default priority: answers go out ahead of redraws and input, which wait at most one batch.
    g_idle_add_full(G_PRIORITY_DEFAULT, &GtkShell::run_posted, new std::shared_ptr<Posted>(posted_),
                    [](gpointer p) { delete static_cast<std::shared_ptr<Posted>*>(p); });
  }

  void quit() override {
    // Takes the same path as a close by the user: destroyed() quits the main loop and run()
    // returns.
    if (window_) gtk_widget_destroy(window_);
  }

  void watch_readable(int fd, std::function<void()> ready) override {
    // Each function gets its own allocation, because GLib keeps a raw pointer to it that must stay
    // valid when the vector grows.
    watchers_.push_back(std::make_unique<std::function<void()>>(std::move(ready)));
    g_unix_fd_add(
        fd, G_IO_IN,
        [](gint, GIOCondition, gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          // The watch stays in place, and it fires again while unread input remains, so the
          // callback has to consume what is there.
          return G_SOURCE_CONTINUE;
        },
        watchers_.back().get());
  }

  void present() override {
    if (window_) gtk_window_present(GTK_WINDOW(window_));
#ifdef OSTMERE_TEST_HOST
    std::printf("milestone presented %lld\n", static_cast<long long>(g_get_real_time() / 1000));
    std::fflush(stdout);
#endif
  }

  Size inner_size() const override {
    // Covers both the time before the view is made and the time after the window is destroyed.
    if (!view_) return {};
    return {gtk_widget_get_allocated_width(GTK_WIDGET(view_)), gtk_widget_get_allocated_height(GTK_WIDGET(view_))};
  }

  void resize(Size size) override {
    if (window_) gtk_window_resize(GTK_WINDOW(window_), size.width, size.height);
  }

 private:
#ifdef OSTMERE_TEST_HOST
  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    // Indexed by the event's value, so the order must follow WebKitLoadEvent: 0 is started, 3 is
    // finished.
    static const char* names[] = {"load-started", "load-redirected", "load-committed", "load-finished"};
    std::printf("milestone %s %lld\n", names[event], static_cast<long long>(g_get_real_time() / 1000));
    std::fflush(stdout);
  }
#endif

  static gboolean run_posted(gpointer data) {
    // The source owns this heap-allocated shared_ptr and deletes it on removal, so the queue stays
    // alive throughout the batch even if a task ends the shell.
    Posted& posted = **static_cast<std::shared_ptr<Posted>*>(data);
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard<std::mutex> lock(posted.mutex);
      // Taking the whole queue and clearing the flag under one lock means a task posted during the
      // batch attaches a new source. It runs in the next round, so tasks that post more tasks
      // cannot hold up the main loop endlessly.
      batch.swap(posted.tasks);
      posted.scheduled = false;
    }
    for (auto& task : batch) task();
    return G_SOURCE_REMOVE;
  }

  // Ending the loop rather than the process lets the caller finish what it has under way.
  static gboolean asked_to_end(gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    if (shell->window_) {
      gtk_widget_destroy(shell->window_);
    } else if (gtk_main_level() > 0) {
      gtk_main_quit();
    }
    // Keeps the source, so a repeated signal is still caught and run() can remove it by an id that
    // is still valid.
    return G_SOURCE_CONTINUE;
  }

  static void destroyed(GtkWidget*, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    if (auto told = std::move(shell->on_close_)) told(shell->normal_size_, shell->maximized_);
    shell->on_close_ = nullptr;
    shell->window_ = nullptr;
    shell->view_ = nullptr;
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  // F11 belongs to the window, not the page: it is taken before the web view sees the key.
  static gboolean key_pressed(GtkWidget* window, GdkEventKey* event, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    constexpr guint modifiers = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
    if (event->keyval != GDK_KEY_F11 || (event->state & modifiers) != 0) return FALSE;
    if (shell->fullscreen_) {
      gtk_window_unfullscreen(GTK_WINDOW(window));
    } else {
      gtk_window_fullscreen(GTK_WINDOW(window));
    }
    return TRUE;
  }

  static gboolean state_changed(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    shell->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    shell->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
#ifdef OSTMERE_TEST_HOST
    std::printf("window-state fullscreen=%d maximized=%d\n", shell->fullscreen_ ? 1 : 0, shell->maximized_ ? 1 : 0);
    std::fflush(stdout);
#endif
    return FALSE;
  }

  // The size to remember is the last one the player chose: not full screen, not maximised, not tiled.
  static void view_allocated(GtkWidget*, GdkRectangle* allocation, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    if (!shell->window_ || shell->fullscreen_ || shell->maximized_) return;
    GdkWindow* gdk = gtk_widget_get_window(shell->window_);
    constexpr auto placed = GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_TILED;
    if (gdk && (gdk_window_get_state(gdk) & placed) != 0) return;
    if (allocation->width > 1 && allocation->height > 1) shell->normal_size_ = {allocation->width, allocation->height};
  }

  // A copy the page saves (a blob of its own making, see decide_policy) goes where the player picks.
  static void download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(&GtkShell::decide_destination), self);
  }

  static gboolean decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    GtkFileChooserNative* chooser =
        gtk_file_chooser_native_new("Save a copy of the scroll", shell->window_ ? GTK_WINDOW(shell->window_) : nullptr,
                                    GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) {
      gtk_file_chooser_set_current_folder(files, documents);
    }
    gtk_file_chooser_set_current_name(files, suggested && *suggested ? suggested : "ostmere-scroll.json");
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
      gchar* uri = gtk_file_chooser_get_uri(files);
      webkit_download_set_allow_overwrite(download, TRUE);
      webkit_download_set_destination(download, uri);
      g_free(uri);
    } else {
      webkit_download_cancel(download);
    }
    g_object_unref(chooser);
    return TRUE;
  }

  static void scheme_request(WebKitURISchemeRequest* request, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    const char* raw = webkit_uri_scheme_request_get_path(request);
    std::string path;
    if (!raw || !serving::percent_decode(raw, path)) path = raw ? raw : "/";
    serving::Response r;
    try {
      r = shell->on_content_ ? shell->on_content_(path) : serving::Response{404, "text/plain", "", ""};
    } catch (const std::exception& ex) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, ex.what());
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    auto* body = new std::string(std::move(r.body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, guint(r.status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, r.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", r.content_type.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", r.policy.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  // A script message's text; empty for a value that is not a string.
  static std::string text_of(JSCValue* value) {
    std::string text;
    if (jsc_value_is_string(value)) {
      char* s = jsc_value_to_string(value);
      text = s;
      g_free(s);
    }
    return text;
  }

  static gboolean message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    shell->dispatch(text_of(value), value, reply);
    return TRUE;
  }

#ifdef OSTMERE_TEST_HOST
  static gboolean test_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                               gpointer self) {
    auto* shell = static_cast<GtkShell*>(self);
    const char* uri = shell->view_ ? webkit_web_view_get_uri(shell->view_) : nullptr;
    shell->dispatch(std::string(uri ? uri : "") + "\n" + text_of(value), value, reply);
    return TRUE;
  }
#endif

  void dispatch(std::string text, JSCValue* value, WebKitScriptMessageReply* reply) {
    const char* uri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
    // The context and the reply must survive until the answer, which may come after the signal has
    // returned. The lambda holds plain pointers and releases both references itself, so it has to
    // be called exactly once, on the window's thread.
    JSCContext* js = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    webkit_script_message_reply_ref(reply);
    on_message_(std::move(text), uri ? uri : "", [js, reply](std::string answer) {
      // Passed as a C string, so the answer ends at its first NUL byte.
      JSCValue* v = jsc_value_new_string(js, answer.c_str());
      webkit_script_message_reply_return_value(reply, v);
      g_object_unref(v);
      webkit_script_message_reply_unref(reply);
      g_object_unref(js);
    });
  }

  // The window shows only the host's own pages. An outside address the page navigates to, or asks a new
  // window for, goes to the default browser when it is one of the four link schemes, and nowhere otherwise.
  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      return FALSE;
    }
    auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    std::string uri = webkit_uri_request_get_uri(request);
    bool own = bridge::from_own_origin(uri) || uri == bridge::origin;
    if (own && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    // A file the page itself made (the archive's copy of the scroll) is saved, never shown; nothing the
    // site carries or fetches is.
    const std::string own_blob = std::string("blob:") + std::string(bridge::origin) + "/";
    if (uri.rfind(own_blob, 0) == 0 && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        webkit_navigation_action_is_user_gesture(action)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    if (uri == "about:blank" && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    webkit_policy_decision_ignore(decision);
    if (!own && bridge::url_may_open(uri) && webkit_navigation_action_is_user_gesture(action)) {
      open_url_with_default_handler(uri, [](Status) {});
    }
    return TRUE;
  }

  GtkApplication* application_ = nullptr;
  WebKitUserContentManager* content_;
  WebKitWebContext* context_ = nullptr;
  WebStorage storage_;
  std::function<void(Size, bool)> on_close_;
  Size normal_size_;
  bool fullscreen_ = false;
  bool maximized_ = false;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* unplaced_view_ = nullptr;
  std::vector<std::uint8_t> icon_pixels_;
  std::vector<std::unique_ptr<std::function<void()>>> watchers_;
  std::shared_ptr<Posted> posted_ = std::make_shared<Posted>();
  MessageHandler on_message_;
  ContentHandler on_content_;
};

}  // namespace

Result<std::unique_ptr<Shell>> Shell::create() {
  // The program name keys the window class and the web view's storage folder (local storage lives there).
  g_set_prgname(app::identifier);
  g_set_application_name(app::name);
#ifdef OSTMERE_TEST_HOST
  std::printf("milestone main %lld\n", (long long)(g_get_real_time() / 1000));
#endif
  // Before GTK and the web view start: both read the drawing path from the environment.
  const auto rendering = choose_rendering();
#ifdef OSTMERE_TEST_HOST
  std::printf("rendering %s\n", rendering ? (rendering->name + "=" + rendering->value).c_str() : "default");
#else
  (void)rendering;
#endif
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    return Result<std::unique_ptr<Shell>>::fail(std::string("cannot open display") +
                                                (display && *display ? std::string(" ") + display : std::string()));
  }
#ifdef OSTMERE_TEST_HOST
  std::printf("milestone gtk-ready %lld\n", static_cast<long long>(g_get_real_time() / 1000));
#endif
  gdk_set_program_class(app::name);  // after gtk_init, which sets its own default from the program name

  // GTK 3 names the accessible application after the program name, which is the id: screen readers
  // should say what people see.
  if (AtkObject* root = atk_get_root()) {
    ATK_OBJECT_GET_CLASS(root)->get_name = [](AtkObject*) -> const gchar* { return app::name; };
  }

  // The application's identity on the desktop (window to .desktop file, session bus). Not unique: one
  // window per scroll folder is the instance claim's rule, so separate profiles can run side by side,
  // which one name per session could not allow. Without a session bus it carries on unregistered there.
  GtkApplication* application = gtk_application_new(app::identifier, G_APPLICATION_NON_UNIQUE);
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
    if (error) g_error_free(error);
    g_object_unref(application);
    application = nullptr;
  }
  return Result<std::unique_ptr<Shell>>::ok(std::make_unique<GtkShell>(application));
}

void open_url_with_default_handler(const std::string& url, std::function<void(Status)> done) {
  // The C callback carries a single pointer, so the function moves to the heap and the callback
  // deletes it after calling it. The result is delivered through the main loop, not before this
  // function returns.
  auto* callback = new std::function<void(Status)>(std::move(done));
  // Stays null when there is no display, and the launch then goes ahead without a context.
  GAppLaunchContext* launch = nullptr;
  if (GdkDisplay* display = gdk_display_get_default()) {
    launch = G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display));
  }
  g_app_info_launch_default_for_uri_async(
      url.c_str(), launch, nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        auto* cb = static_cast<std::function<void(Status)>*>(data);
        GError* error = nullptr;
        if (g_app_info_launch_default_for_uri_finish(result, &error)) {
          (*cb)(std::nullopt);
        } else {
          (*cb)(std::string(error ? error->message : "the URL could not be opened"));
          if (error) g_error_free(error);
        }
        delete cb;
      },
      callback);
  if (launch) g_object_unref(launch);
}

}  // namespace ostmere::platform
