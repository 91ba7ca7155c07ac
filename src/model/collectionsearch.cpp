/*
 * Searches hint trees for a phrase and turns each results document into rows of link titles and
 * target lines. SearchRows searches one tree, and may split the root's child nodes between the
 * calling thread and one more thread; it then joins the rows of the root's own text, the first
 * half and the second half, in that order. SearchHintFiles loads, searches and frees files on at
 * most two worker threads, which claim paths through a shared atomic counter. Meanwhile the
 * calling thread waits on a condition variable, reports progress and passes the caller's cancel
 * flag on to the workers. Folder listing gathers ".zeb" regular files, sorted.
 */
#include "model/collectionsearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>

#include "model/datahunks.h"
#include "model/loader.h"
#include "model/search.h"
#include "model/textcase.h"

namespace {
// The rows of a results document: its links, separated by ":" items and
// each ended by a " " item. The document owns the rows' links.
std::vector<TSearchRow> RowsOf(const TItemsHunk& results) {
  // A link item adds its title and target line to the current row, and a " " item closes the row.
  // ":" items match neither branch and are passed over. Links after the last " " never reach rows.
  std::vector<TSearchRow> rows;
  TSearchRow row;
  for (const TItemView item : results.Items) {
    if (item.Object != nullptr && item.Object->KindCode() == Kind::Link) {
      row.Titles.push_back(item.Object->Text);
      row.Lines.push_back(static_cast<const TLinkHunk*>(item.Object)->TargetLine);
    } else if (item.Text == " ") {
      rows.push_back(std::move(row));
      // The moved-from row is reset so that the next row starts empty.
      row = {};
    }
  }
  return rows;
}

// The rows of the nodes from..to, searched whole, in order.
std::vector<TSearchRow> RowsOfNodes(const std::vector<THunk*>& nodes, std::size_t from, std::size_t to,
                                    const std::string& phrase) {
  // Each call makes its own results document, so the two threads never write to the same one.
  auto results = MakeResults(phrase);
  for (std::size_t i = from; i < to; ++i) nodes[i]->Search(phrase, *results);
  return RowsOf(*results);
}
}  // namespace

std::vector<TSearchRow> SearchRows(THunk& root, const std::string& phrase, TSearchThreads threads) {
  // Only a root that holds items can be split into nodes.
  auto* top = dynamic_cast<TItemsHunk*>(&root);
  std::vector<THunk*> nodes;
  if (top != nullptr && threads == TSearchThreads::Two) {
    for (std::size_t i = 0; i < top->Items.size(); ++i)
      if (TZEBObject* item = top->Items.ObjectAt(i); item != nullptr && item->IsNode()) nodes.push_back(static_cast<THunk*>(item));
  }
  // Fewer than two child nodes, one thread, or a root that is not an items hunk: the whole root is
  // searched here.
  if (nodes.size() < 2) return RowsOfNodes({&root}, 0, 1, phrase);

  // The root's own text, then the nodes it holds in two halves, the second
  // on another thread. Searching only reads the tree.
  std::vector<TSearchRow> rows;
  {
    auto results = MakeResults(phrase);
    // Only the root's own text is searched here; the two halves below cover its nodes.
    top->SearchOwnText(phrase, *results);
    rows = RowsOf(*results);
  }
  // With 5 nodes, half is 2: this thread searches nodes 0–1 and the other thread searches nodes
  // 2–4.
  const std::size_t half = nodes.size() / 2;
  std::vector<TSearchRow> second;
  std::exception_ptr secondFailed;
  // Exceptions are caught inside the thread, because one escaping a thread function calls
  // std::terminate; they are rethrown after the join.
  const auto searchSecond = [&] {
    try {
      second = RowsOfNodes(nodes, half, nodes.size(), phrase);
    } catch (...) {
      secondFailed = std::current_exception();
    }
  };
  std::thread other;
  try {
    // std::thread throws system_error when no thread can be started.
    other = std::thread(searchSecond);
  } catch (const std::system_error&) {
    searchSecond();  // no thread: one after the other
  }
  std::vector<TSearchRow> first;
  try {
    first = RowsOfNodes(nodes, 0, half, phrase);
  } catch (...) {
    // The thread is joined before rethrowing, since destroying a joinable std::thread terminates
    // the program and the lambda refers to locals of this frame.
    if (other.joinable()) other.join();
    throw;
  }
  if (other.joinable()) other.join();
  if (secondFailed) std::rethrow_exception(secondFailed);
  for (auto* part : {&first, &second}) std::move(part->begin(), part->end(), std::back_inserter(rows));
  return rows;
}

namespace {
// ClearList runs on every path, after the title and rows have been copied into strings and numbers
// that outlive the list.
TFileSearch SearchOneFile(const std::string& path, const std::string& phrase) {
  TFileSearch found;
  found.Path = path;
  TLoadResult loaded = LoadHintFile(path, false);
  TObjectList& list = loaded.Objects;
  found.LoadCode = loaded.Code;
  found.LoadDamage = loaded.Damage;
  if (found.LoadCode == TLoadCode::Loaded) {
    if (THunk* root = ListRootNode(list)) {
      found.Title = root->Text;
      // One thread per file here, since SearchHintFiles already runs two workers.
      found.Rows = SearchRows(*root, phrase);
    }
  }
  ClearList(list);
  return found;
}
}  // namespace

std::vector<TFileSearch> SearchHintFiles(const std::vector<std::string>& paths, const std::string& phrase,
                                         const volatile std::uint8_t& cancel,
                                         const std::function<void(std::size_t done)>& waiting) {
  // Results go in by path index. searched marks the slots that were filled, so files skipped after
  // a cancel are dropped.
  std::vector<TFileSearch> results(paths.size());
  std::vector<char> searched(paths.size(), 0);
  std::atomic<std::size_t> next{0};
  std::size_t done = 0;
  std::mutex lock;
  std::condition_variable changed;
  // The flag is set by the waiting thread (a Cancel button while it waits);
  // the workers see it through this copy, which the waiting thread keeps.
  std::atomic<bool> cancelled{cancel != 0};
  const auto work = [&] {
    for (;;) {
      // Checked before each new index is claimed: a worker finishes its current file and then
      // stops.
      if (cancelled) break;
      // fetch_add gives each index to exactly one worker.
      const std::size_t i = next.fetch_add(1);
      if (i >= paths.size()) break;
      TFileSearch found = SearchOneFile(paths[i], phrase);
      // The lock covers the store and the count, so the waiting thread reads done and the slots
      // consistently.
      const std::lock_guard<std::mutex> guard(lock);
      results[i] = std::move(found);
      searched[i] = 1;
      ++done;
      changed.notify_all();
    }
  };
  // No paths gives 1 worker, which finds index 0 out of range and exits at once. One path gives 1
  // worker, and more paths give 2.
  const unsigned workers = std::min<std::size_t>(2, std::max<std::size_t>(1, paths.size()));
  std::vector<std::thread> threads;
  // running is changed under the lock, so the waiter cannot check it and then miss the last
  // notify.
  std::atomic<unsigned> running{workers};
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      work();
      const std::lock_guard<std::mutex> guard(lock);
      --running;
      changed.notify_all();
    });
  {
    std::unique_lock<std::mutex> guard(lock);
    while (running > 0) {
      // The timeout lets waiting run about every 50 ms even when no file finishes.
      changed.wait_for(guard, std::chrono::milliseconds(50));
      if (waiting) {
        const std::size_t soFar = done;
        // The lock is released during the callback, so workers can still store results while it
        // runs.
        guard.unlock();
        waiting(soFar);
        // Only this thread reads the volatile cancel flag; the workers see the atomic copy.
        if (cancel != 0) cancelled = true;
        guard.lock();
      }
    }
  }
  // By now running is zero, so every thread has left work and the joins only wait for each
  // thread's last few lines.
  for (std::thread& thread : threads) thread.join();
  std::vector<TFileSearch> kept;
  // Keeps path order.
  for (std::size_t i = 0; i < results.size(); ++i)
    if (searched[i]) kept.push_back(std::move(results[i]));
  return kept;
}

bool IsHintFileName(std::string_view name) {
  // "Map.ZEB" matches through ".ZEB". A name that is only ".zeb" also matches.
  return name.size() >= 4 && EqualIgnoringCase(name.substr(name.size() - 4), ".zeb");
}

std::vector<std::string> HintFilesOfFolder(const std::string& folder, std::error_code& error) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  error.clear();
  // The error-code overloads never throw; the loop stops at the first error, whether opening or
  // advancing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // An entry whose type cannot be read counts as not regular and is skipped, without failing the
    // folder.
    std::error_code kind;
    if (IsHintFileName(it->path().filename().string()) && it->is_regular_file(kind))
      files.push_back(it->path().string());
  }
  // On any error, the files found before it are discarded.
  if (error) return {};
  // All paths share the folder, so sorting the full strings sorts by file name.
  std::sort(files.begin(), files.end());
  return files;
}
